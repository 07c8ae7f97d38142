/*
 * Gives screen readers accessible interfaces for the self-drawn Gx controls.
 * FabriqueAccessibleControles picks one interface per object with qobject_cast. Labels are tied to
 * controls by a dynamic property holding a QPointer, which both the combo and the label interfaces
 * read. Combo choices and status-bar panels are not widgets. Their interfaces are created on first
 * request, registered with QAccessible and deleted through their ids in the owning interface's
 * destructor. Combo and check-box constructors connect the controls' signals so that state, value
 * and focus changes reach the reader as events.
 */
#include "controls/accessible_controles.h"

#include "controls/gx_attente.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "controls/gx_label.h"
#include "controls/gx_scroll_bar.h"
#include "controls/gx_status_bar.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>

namespace {
// Dynamic property names. LieLibelle and MarqueSeparateur set them; LibelleDe and the factory read
// them.
constexpr char kProprieteLibelle[] = "strivonLibelle";
constexpr char kProprieteSeparateur[] = "strivonSeparateur";

// A name the program gave the control itself wins over the one read from it.
QString nomDonne(const QWidget* w, const QString& lu) {
    // accessibleName is set, for instance, by MarqueSeparateur. When it is empty, the text read
    // from the control is used.
    return w->accessibleName().isEmpty() ? lu : w->accessibleName();
}

// Label/Labelled relations read from the property LieLibelle sets.
QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
relationsLibelle(QWidget* w, QAccessible::Relation match,
                 QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations) {
    // match is a set of flags. Only a request that includes Label gets the tied label added.
    if (!(match & QAccessible::Label))
        return relations;
    // Nothing is added when no label was tied or the label has since been deleted, since the
    // QPointer then reads null.
    if (QWidget* libelle = LibelleDe(w))
        if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(libelle))
            relations.append({i, QAccessible::Label});
    return relations;
}

class AccessibleBouton : public QAccessibleWidget {
public:
    explicit AccessibleBouton(GxButton* b) : QAccessibleWidget(b, QAccessible::PushButton) {}
    GxButton* bouton() const { return static_cast<GxButton*>(widget()); }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            const QString caption = bouton()->Caption();
            // The name is taken from the given name first, then the caption, then the tooltip for
            // an icon-only button.
            return nomDonne(bouton(), caption.isEmpty() ? bouton()->toolTip() : caption);
        }
        case QAccessible::Accelerator:
            // Qt::Key codes for letters are the upper-case code points, hence toUpper. For
            // example, mnemonic 'f' becomes Alt+F in the platform's own notation.
            if (!bouton()->Mnemonique().isNull())
                return QKeySequence(Qt::ALT | Qt::Key(bouton()->Mnemonique().toUpper().unicode()))
                    .toString(QKeySequence::NativeText);
            return {};
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = bouton()->isPressed();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        // Press goes through the button's keyboard path rather than a click.
        if (action == pressAction())
            bouton()->appuieClavier();
        else
            QAccessibleWidget::doAction(action);
    }
};

// A splitter bar: no action of its own for a screen reader (it moves with the
// pointer only), its name says what it sizes.
class AccessibleSeparateur : public QAccessibleWidget {
public:
    explicit AccessibleSeparateur(GxButton* b) : QAccessibleWidget(b, QAccessible::Separator) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description)
            return widget()->toolTip();
        return QAccessibleWidget::text(t);
    }
    // A splitter bar offers no action, and doAction ignores any action name it is given.
    QStringList actionNames() const override { return {}; }
    void doAction(const QString&) override {}
};

class AccessibleCase : public QAccessibleWidget {
public:
    explicit AccessibleCase(GxCheckBox* c) : QAccessibleWidget(c, QAccessible::CheckBox) {
        // The connection lives as long as the check box, which is its context. The event only
        // flags that "checked" changed; the reader then asks state() for the new value.
        QObject::connect(c, &GxCheckBox::Click, c, [c] {
            QAccessible::State change;
            change.checked = true;
            QAccessibleStateChangeEvent e(c, change);
            QAccessible::updateAccessibility(&e);
        });
    }
    GxCheckBox* boite() const { return static_cast<GxCheckBox*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return nomDonne(boite(), boite()->CaptionTexte());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = boite()->Value();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != toggleAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // What Space does, so the events are the user's own.
        QKeyEvent espace(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        // sendEvent is synchronous, so the box has toggled by the time doAction returns.
        QCoreApplication::sendEvent(boite(), &espace);
    }
};

// A combo's choices: its texts, or the nine swatches named by their number.
int nombreChoix(const GxCombo* c) {
    // In colour mode the count is fixed at nine swatches, whatever ItemCount holds.
    return c->ColCombo() ? 9 : c->ItemCount();
}

QString texteChoix(const GxCombo* c, int i) {
    // Choices are numbered from 1, and a swatch number outside 1..9 gives an empty text.
    if (c->ColCombo())
        return i >= 1 && i <= 9 ? QStringLiteral("Couleur %1").arg(i) : QString();
    return c->ItemText(i);
}

// The shown choice: the text, or the swatch's number.
QString choixMontre(const GxCombo* c) {
    return c->ColCombo() ? texteChoix(c, c->ColSel()) : c->Text();
}

// The open list's pointed choice has the focus, as the rows of Qt's own
// combo lists: a reader says each choice as the arrows reach it.
void focusSurChoix(GxCombo* c) {
    const int n = nombreChoix(c);
    // ItemPointe is 1-based. Outside 1..n, the focus goes to the list itself with no child.
    const int i = c->ItemPointe();
    QAccessibleEvent focus(c->liste(), QAccessible::Focus);
    // Accessible children are 0-based, so pointed choice 3 is child 2.
    if (i >= 1 && i <= n)
        focus.setChild(i - 1);
    QAccessible::updateAccessibility(&focus);
    // A Selection event is only sent for a real choice.
    if (i < 1 || i > n)
        return;
    QAccessibleEvent selection(c->liste(), QAccessible::Selection);
    selection.setChild(i - 1);
    QAccessible::updateAccessibility(&selection);
}

class AccessibleCombo : public QAccessibleWidget {
public:
    explicit AccessibleCombo(GxCombo* c) : QAccessibleWidget(c, QAccessible::ComboBox) {
        // The name equals the shown choice, so a change of choice reports both a new value and a
        // new name.
        QObject::connect(c, &GxCombo::Change, c, [c] {
            QAccessibleValueChangeEvent valeur(c, choixMontre(c));
            QAccessible::updateAccessibility(&valeur);
            QAccessibleEvent nom(c, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&nom);
        });
        // The expanded flag only marks that expansion changed; state() supplies the new value.
        QObject::connect(c, &GxCombo::ComboOpen, c, [c](bool ouvert) {
            QAccessible::State change;
            change.expanded = true;
            QAccessibleStateChangeEvent e(c, change);
            QAccessible::updateAccessibility(&e);
            if (ouvert) {
                focusSurChoix(c);
            } else if (c->hasFocus()) {
                // The keys are the combo's again.
                QAccessibleEvent focus(c, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        });
        // Each move of the pointed choice in the open list moves the reader's focus with it.
        QObject::connect(c, &GxCombo::Pointe, c, [c](int) { focusSurChoix(c); });
    }
    GxCombo* combo() const { return static_cast<GxCombo*>(widget()); }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            // As Qt's own combos: the shown choice, the label tied to it.
            return choixMontre(combo());
        case QAccessible::Value:
            return choixMontre(combo());
        case QAccessible::Description:
            // An explicit description wins; otherwise the tied label's name says what the choice
            // is for.
            if (!combo()->accessibleDescription().isEmpty())
                return combo()->accessibleDescription();
            if (const QWidget* libelle = LibelleDe(combo()))
                if (QAccessibleInterface* i =
                        QAccessible::queryAccessibleInterface(const_cast<QWidget*>(libelle)))
                    return i->text(QAccessible::Name);
            return {};
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->isOpen();
        s.collapsed = !combo()->isOpen();
        s.hasPopup = true;
        return s;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        return relationsLibelle(combo(), match, QAccessibleWidget::relations(match));
    }
    // The arrow button is part of the combo; its one child is the open list.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->liste()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == combo()->liste() ? 0 : -1;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        // Both actions open the list as F4 does. An open list is left as it is, and neither action
        // closes it.
        if (action == showMenuAction() || action == pressAction()) {
            if (!combo()->isOpen()) {
                QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
                QCoreApplication::sendEvent(combo(), &f4);
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

// One choice of a combo's open list: a list item that is no widget of its own.
class ChoixListe : public QAccessibleInterface {
public:
    ChoixListe(GxCombo* combo, int item) : m_combo(combo), m_item(item) {}
    // The combo is held by a QPointer, so a destroyed combo or a list that shrank below m_item
    // makes this choice invalid.
    bool isValid() const override { return m_combo && m_item <= nombreChoix(m_combo); }
    // The choice has no QObject; it exists only through the id AccessibleListeCombo registers.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_combo ? m_combo->liste()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return m_combo ? QAccessible::queryAccessibleInterface(m_combo->liste()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && m_combo ? texteChoix(m_combo, m_item) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!m_combo)
            return {};
        // RectItem is in the list's coordinates and is mapped to screen coordinates as the
        // interface requires.
        const QRect r = m_combo->RectItem(m_item);
        return QRect(m_combo->liste()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        const bool ouvert = m_combo && m_combo->isOpen();
        // Choices are reported invisible while the list is closed, and focused only while it is
        // open and they are the pointed one.
        s.invisible = !ouvert;
        s.selected = m_combo && m_combo->ItemPointe() == m_item;
        s.focused = s.selected && ouvert;
        return s;
    }

private:
    // Guards against the combo being destroyed before the registry deletes this interface.
    QPointer<GxCombo> m_combo;
    int m_item;
};

// A combo's open list: its choices, the pointed one selected and focused.
class AccessibleListeCombo : public QAccessibleWidget {
public:
    AccessibleListeCombo(QWidget* liste, GxCombo* combo)
        : QAccessibleWidget(liste, QAccessible::List), m_combo(combo) {}
    // The choice interfaces belong to QAccessible's registry and are released through their ids.
    ~AccessibleListeCombo() override {
        for (QAccessible::Id id : m_ids)
            QAccessible::deleteAccessibleInterface(id);
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        // What the choices are for: the combo's label.
        if (QWidget* libelle = LibelleDe(m_combo))
            if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(libelle))
                return i->text(QAccessible::Name);
        return m_combo->accessibleName();
    }
    // A window of its own, read as the combo's child.
    QAccessibleInterface* parent() const override {
        // The list is a pop-up window, so its parent is declared as the combo and not read from
        // the widget tree.
        return QAccessible::queryAccessibleInterface(m_combo);
    }
    int childCount() const override { return nombreChoix(m_combo); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Creates every missing choice up to index, numbering them from 1. For example, child(2)
        // on an empty cache registers choices 1, 2 and 3. The cache is mutable because child() is
        // const, and reusing the ids returns the same interface each time.
        while (m_ids.size() <= index) {
            auto* c = new ChoixListe(m_combo, int(m_ids.size()) + 1);
            m_ids.append(QAccessible::registerAccessibleInterface(c));
        }
        return QAccessible::accessibleInterface(m_ids[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Limiting the scan to childCount keeps cached choices beyond a shrunk list from being
        // reported.
        for (int i = 0; i < m_ids.size() && i < childCount(); ++i)
            if (QAccessible::accessibleInterface(m_ids[i]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // x and y are screen coordinates, as returned by rect(). The scan creates any choice
        // interfaces not yet cached.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const int i = m_combo->ItemPointe();
        // The pointed choice is 1-based, so choice i is child i - 1. A closed list or no pointed
        // choice has no focus child.
        return m_combo->isOpen() && i >= 1 ? child(i - 1) : nullptr;
    }

private:
    // A raw pointer; the factory passes the combo that is the list's parent.
    GxCombo* m_combo;
    mutable QList<QAccessible::Id> m_ids;
};

class AccessibleLibelle : public QAccessibleWidget {
public:
    explicit AccessibleLibelle(GxLabel* l) : QAccessibleWidget(l, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return nomDonne(widget(), static_cast<GxLabel*>(widget())->Caption());
        return QAccessibleWidget::text(t);
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto r = QAccessibleWidget::relations(match);
        // Labelled is answered only for a label inside a window's widget tree.
        if (!(match & QAccessible::Labelled) || !widget()->parentWidget())
            return r;
        // The controls this label names, among the window's widgets.
        for (QWidget* w : widget()->window()->findChildren<QWidget*>())
            if (LibelleDe(w) == widget())
                if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w))
                    r.append({i, QAccessible::Labelled});
        return r;
    }
};

class AccessibleCadre : public QAccessibleWidget {
public:
    explicit AccessibleCadre(GxFrame* f) : QAccessibleWidget(f, QAccessible::Grouping) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return nomDonne(widget(), static_cast<GxFrame*>(widget())->Caption());
        return QAccessibleWidget::text(t);
    }
};

// One panel of the status bar: a static text that is no widget of its own.
class PanneauStatut : public QAccessibleInterface {
public:
    PanneauStatut(GxStatusBar* barre, int index) : m_barre(barre), m_index(index) {}
    // Panels are numbered from 1. A deleted bar or a panel beyond PanelCount is invalid.
    bool isValid() const override { return m_barre && m_index <= m_barre->PanelCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_barre ? m_barre->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_barre.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && m_barre ? m_barre->PanelText(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!m_barre)
            return {};
        // The panel's left edge is the sum of the widths of the panels before it. For example,
        // index 3 after widths 100 and 50 starts at x = 150.
        int x = 0;
        for (int i = 1; i < m_index; ++i)
            x += m_barre->PanelWidth(i);
        const QRect local(x, 0, m_barre->PanelWidth(m_index), m_barre->height());
        return QRect(m_barre->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        // A bar that has been deleted or hidden makes its panels invisible.
        s.invisible = !m_barre || !m_barre->isVisible();
        return s;
    }

private:
    QPointer<GxStatusBar> m_barre;
    int m_index;
};

class AccessibleBarreStatut : public QAccessibleWidget {
public:
    explicit AccessibleBarreStatut(GxStatusBar* b) : QAccessibleWidget(b, QAccessible::StatusBar) {}
    // Releases the panel interfaces registered by child().
    ~AccessibleBarreStatut() override {
        for (QAccessible::Id id : m_ids)
            QAccessible::deleteAccessibleInterface(id);
    }
    GxStatusBar* barre() const { return static_cast<GxStatusBar*>(widget()); }
    int childCount() const override { return barre()->PanelCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Creates panels 1 to index + 1 lazily, as AccessibleListeCombo does for choices.
        while (m_ids.size() <= index) {
            auto* p = new PanneauStatut(barre(), int(m_ids.size()) + 1);
            m_ids.append(QAccessible::registerAccessibleInterface(p));
        }
        return QAccessible::accessibleInterface(m_ids[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < m_ids.size(); ++i)
            if (QAccessible::accessibleInterface(m_ids[i]) == child)
                return i;
        return -1;
    }

private:
    mutable QList<QAccessible::Id> m_ids;
};

class AccessibleAttente : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleAttente(GxAttente* a) : QAccessibleWidget(a, QAccessible::ProgressBar) {}
    GxAttente* attente() const { return static_cast<GxAttente*>(widget()); }
    // Exposes the value interface, so readers can query the progress as a number.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return nomDonne(attente(), attente()->TexteAttente());
        case QAccessible::Description:
            return attente()->TexteInfos();
        case QAccessible::Value:
            // Integer percentage: for example, Valeur 37 and max 200 give 3700 / 200 = 18, so "18
            // %". A max of zero or less gives no value and avoids the division.
            return attente()->max() > 0
                       ? QStringLiteral("%1 %").arg(100 * attente()->Valeur() / attente()->max())
                       : QString();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QVariant currentValue() const override { return attente()->Valeur(); }
    // The value cannot be set from the reader; the request is ignored.
    void setCurrentValue(const QVariant&) override {}
    // A negative max is reported as 0.
    QVariant maximumValue() const override { return std::max(0, int(attente()->max())); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

class AccessibleBarreDefilement : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleBarreDefilement(GxScrollBar* b)
        : QAccessibleWidget(b, QAccessible::ScrollBar) {}
    GxScrollBar* barre() const { return static_cast<GxScrollBar*>(widget()); }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QVariant currentValue() const override { return barre()->Value(); }
    void setCurrentValue(const QVariant&) override {}
    // The range is the number of steps times the step size. For example, 10 steps of 5 give 50.
    QVariant maximumValue() const override { return barre()->NbPas() * barre()->Pas(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return barre()->Pas(); }
};
} // namespace

// Returning nullptr leaves the object to the other factories and Qt's own interfaces. The combo's
// list is tested first, before the type tests, because it is identified by its parent combo and
// not by its own class.
QAccessibleInterface* FabriqueAccessibleControles(const QString&, QObject* objet) {
    // The open list is a pop-up window of the combo's own.
    if (auto* c = qobject_cast<GxCombo*>(objet ? objet->parent() : nullptr);
        c && objet == c->liste())
        return new AccessibleListeCombo(c->liste(), c);
    // The separator property decides between the two button interfaces. Qt caches an interface per
    // object, so the property must be set before the first query.
    if (auto* b = qobject_cast<GxButton*>(objet))
        return b->property(kProprieteSeparateur).toBool()
                   ? static_cast<QAccessibleInterface*>(new AccessibleSeparateur(b))
                   : new AccessibleBouton(b);
    if (auto* c = qobject_cast<GxCheckBox*>(objet))
        return new AccessibleCase(c);
    if (auto* c = qobject_cast<GxCombo*>(objet))
        return new AccessibleCombo(c);
    if (auto* l = qobject_cast<GxLabel*>(objet))
        return new AccessibleLibelle(l);
    if (auto* f = qobject_cast<GxFrame*>(objet))
        return new AccessibleCadre(f);
    if (auto* s = qobject_cast<GxStatusBar*>(objet))
        return new AccessibleBarreStatut(s);
    if (auto* a = qobject_cast<GxAttente*>(objet))
        return new AccessibleAttente(a);
    if (auto* b = qobject_cast<GxScrollBar*>(objet))
        return new AccessibleBarreDefilement(b);
    return nullptr;
}

void LieLibelle(QWidget* libelle, QWidget* controle) {
    // The label is stored as a QPointer inside the QVariant, so a deleted label reads back as
    // null.
    controle->setProperty(kProprieteLibelle, QVariant::fromValue(QPointer<QWidget>(libelle)));
}

QWidget* LibelleDe(const QWidget* controle) {
    // A control with no tied label yields an invalid QVariant and therefore null.
    return controle->property(kProprieteLibelle).value<QPointer<QWidget>>().data();
}

void MarqueSeparateur(GxButton* barre, const QString& nom) {
    barre->setProperty(kProprieteSeparateur, true);
    barre->setAccessibleName(nom);
}
