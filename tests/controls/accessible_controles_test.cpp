// What a screen reader learns of the owner-drawn controls: the interfaces of
// the controls' factory, read with QAccessible::queryAccessibleInterface on
// real widgets, their actions, and the events raised when they change.
#include "controls/accessible_controles.h"
#include "controls/gx_attente.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "controls/gx_label.h"
#include "controls/gx_status_bar.h"
#include "support/espion_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Sends a key press straight to the widget with sendEvent, so it acts without window focus and
// without a matching release.
void toucheAccessible(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &e);
}

// One of each owner-drawn control sits in one window; the window is their parent and deletes them
// with itself.
struct FenetreAccessible : ::testing::Test {
    QWidget fenetre;
    GxButton* ouvrir = new GxButton(QStringLiteral("Ouvrir"), &fenetre);
    GxButton* moins = new GxButton(&fenetre);
    GxCheckBox* chk = new GxCheckBox(QStringLiteral("WayPoints"), &fenetre);
    GxLabel* lbl = new GxLabel(QStringLiteral("Base de données"), &fenetre);
    GxCombo* cbo = new GxCombo(&fenetre);
    GxFrame* cadre = new GxFrame(QStringLiteral("Détails"), &fenetre);
    GxStatusBar* barre = new GxStatusBar(&fenetre);
    GxAttente* attente = new GxAttente(&fenetre);

    void SetUp() override {
        // Installed before any query, so that queryAccessibleInterface reaches
        // FabriqueAccessibleControles for these widgets.
        QAccessible::installFactory(FabriqueAccessibleControles);
        fenetre.resize(500, 300);
        ouvrir->setGeometry(0, 0, 80, 25);
        // The O mnemonic is what the Accelerator text later reads as Alt+O.
        ouvrir->setMnemonique(u'O');
        moins->setGeometry(90, 0, 20, 20);
        // moins has no caption, so this tooltip becomes its accessible name.
        moins->setToolTip(QStringLiteral("Supprimer"));
        chk->move(120, 0);
        lbl->move(0, 40);
        cbo->setGeometry(0, 60, 120, 21);
        // The choices come as one string split on semicolons; Velo, the second, is then shown.
        cbo->StringToCbo(QStringLiteral("Base;Velo;Course"));
        cbo->setText(QStringLiteral("Velo"));
        // This link between label and combo yields the Label and Labelled relations, the combo's
        // Description and the open list's name.
        LieLibelle(lbl, cbo);
        cadre->setGeometry(200, 40, 200, 100);
        // The panels are numbered 1 to 3 for setPanelText, but accessible children count from 0,
        // so panel 2 is child 1.
        for (int i = 1; i <= 3; ++i)
            barre->AddPanel(80, i);
        barre->setPanelText(2, QStringLiteral("45°30'00\" N"));
        // Shown so that geometry and focus are real when the interfaces report rectangles and
        // states.
        fenetre.show();
    }
    // Qt keeps one interface per object, so repeated queries give the same pointer and can be
    // compared with ==.
    static QAccessibleInterface* iface(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
};
} // namespace

TEST_F(FenetreAccessible, RolesAndNamesOfEveryControl) {
    struct Cas {
        QObject* objet;
        QAccessible::Role role;
        const char* nom;
    };
    // Each row gives the control, the role its interface must report and the expected Name; the
    // status bar and the wait panel expect an empty name.
    const Cas cas[] = {
        {ouvrir, QAccessible::PushButton, "Ouvrir"},
        {moins, QAccessible::PushButton, "Supprimer"}, // no caption: its tooltip
        {chk, QAccessible::CheckBox, "WayPoints"},
        {lbl, QAccessible::StaticText, "Base de données"},
        {cbo, QAccessible::ComboBox, "Velo"}, // the shown choice, as Qt's combos
        {cadre, QAccessible::Grouping, "Détails"},
        {barre, QAccessible::StatusBar, ""},
        {attente, QAccessible::ProgressBar, ""},
    };
    for (const Cas& c : cas) {
        QAccessibleInterface* i = iface(c.objet);
        ASSERT_NE(i, nullptr) << c.nom;
        EXPECT_EQ(i->role(), c.role) << c.nom;
        EXPECT_EQ(i->text(QAccessible::Name), QString::fromUtf8(c.nom)) << c.nom;
    }
    // A name given by the program wins.
    ouvrir->setAccessibleName(QStringLiteral("Ouvrir un fichier"));
    EXPECT_EQ(iface(ouvrir)->text(QAccessible::Name), "Ouvrir un fichier");
    // The accelerator still comes from the mnemonic after the name is overridden.
    EXPECT_EQ(iface(ouvrir)->text(QAccessible::Accelerator), "Alt+O");
}

TEST_F(FenetreAccessible, ButtonAndCheckBoxActionsAndStates) {
    // The spy is created just before the actions, so it counts only the events they raise.
    EspionAccessible espion;
    QSignalSpy clic(ouvrir, &GxButton::Click);
    QAccessibleActionInterface* a = iface(ouvrir)->actionInterface();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press action emits Click once and leaves the button not pressed.
    a->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clic.count(), 1);
    EXPECT_FALSE(iface(ouvrir)->state().pressed);
    EXPECT_TRUE(iface(ouvrir)->state().focusable);

    QAccessibleInterface* c = iface(chk);
    EXPECT_TRUE(c->state().checkable);
    EXPECT_FALSE(c->state().checked);
    // Toggle ticks the box and Space then unticks it; each raises a StateChanged, and the first
    // one carries checked.
    c->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(chk->Value());
    EXPECT_TRUE(c->state().checked);
    toucheAccessible(chk, Qt::Key_Space);
    EXPECT_FALSE(c->state().checked);
    const auto changes = EspionAccessible::de(chk, QAccessible::StateChanged);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_TRUE(changes[0].etats.checked);
}

TEST_F(FenetreAccessible, ComboValueLabelAndItsEvents) {
    QAccessibleInterface* c = iface(cbo);
    EXPECT_EQ(c->text(QAccessible::Value), "Velo");
    // The Description is the text of the label linked in SetUp.
    EXPECT_EQ(c->text(QAccessible::Description), "Base de données");
    // Only the dropdown list is exposed as a child, whether it is open or closed.
    EXPECT_EQ(c->childCount(), 1); // the open list, nothing of the arrow button
    const auto relations = c->relations(QAccessible::Label);
    ASSERT_EQ(relations.size(), 1);
    EXPECT_EQ(relations[0].first, iface(lbl));
    const auto nomme = iface(lbl)->relations(QAccessible::Labelled);
    ASSERT_EQ(nomme.size(), 1);
    EXPECT_EQ(nomme[0].first, c);
    EXPECT_TRUE(c->state().collapsed);

    EspionAccessible espion;
    // Down on the closed combo moves from Velo to the next choice, Course, raising exactly one
    // ValueChanged and one NameChanged.
    toucheAccessible(cbo, Qt::Key_Down);
    EXPECT_EQ(c->text(QAccessible::Name), "Course");
    const auto valeurs = EspionAccessible::de(cbo, QAccessible::ValueChanged);
    ASSERT_EQ(valeurs.size(), 1);
    EXPECT_EQ(valeurs[0].valeur.toString(), "Course");
    EXPECT_EQ(EspionAccessible::de(cbo, QAccessible::NameChanged).size(), 1);
    // The action opens the list, and the state says so.
    c->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(cbo->isOpen());
    EXPECT_TRUE(c->state().expanded);
    // Opening the list changes the state once, from collapsed to expanded.
    EXPECT_EQ(EspionAccessible::de(cbo, QAccessible::StateChanged).size(), 1);
    // Escape on the list closes it, so the test ends with the list hidden.
    toucheAccessible(cbo->liste(), Qt::Key_Escape);
}

TEST_F(FenetreAccessible, ComboOpenListIsAListWhoseFocusFollowsTheArrows) {
    // Focus needs an active window, and on the offscreen platform the activation must be waited
    // for before setFocus.
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    cbo->setFocus(Qt::TabFocusReason);
    QAccessibleInterface* c = iface(cbo);
    QAccessibleInterface* l = c->child(0);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->object(), cbo->liste());
    EXPECT_EQ(l->role(), QAccessible::List);
    // The list takes its name from the label linked to the combo.
    EXPECT_EQ(l->text(QAccessible::Name), "Base de données"); // what the choices are for
    EXPECT_EQ(l->parent(), c);
    EXPECT_EQ(c->indexOfChild(l), 0);
    ASSERT_EQ(l->childCount(), 3);
    const char* noms[] = {"Base", "Velo", "Course"};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* choix = l->child(i);
        ASSERT_NE(choix, nullptr);
        EXPECT_EQ(choix->role(), QAccessible::ListItem);
        EXPECT_EQ(choix->text(QAccessible::Name), noms[i]);
        EXPECT_EQ(choix->parent(), l);
        EXPECT_EQ(l->indexOfChild(choix), i);
        // While the list is closed, each choice reports itself invisible.
        EXPECT_TRUE(choix->state().invisible); // closed
    }

    // Opened by F4: the shown choice is selected and has the focus.
    EspionAccessible espion;
    // F4 opens the list on the shown choice, Velo at index 1; it gets the selection and the focus,
    // with one Focus event for child 1.
    toucheAccessible(cbo, Qt::Key_F4);
    ASSERT_TRUE(cbo->isOpen());
    EXPECT_TRUE(l->child(1)->state().selected);
    EXPECT_TRUE(l->child(1)->state().focused);
    EXPECT_FALSE(l->child(0)->state().selected);
    EXPECT_EQ(l->focusChild(), l->child(1));
    auto focus = EspionAccessible::de(cbo->liste(), QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1);
    EXPECT_EQ(focus[0].enfant, 1);
    // Each choice is where it is drawn, in the open list.
    const QRect liste(cbo->liste()->mapToGlobal(QPoint(0, 0)), cbo->liste()->size());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(liste.contains(l->child(i)->rect())) << i;
    // childAt takes global coordinates, so the centre of choice 2 must find that same choice.
    EXPECT_EQ(l->childAt(l->child(2)->rect().center().x(), l->child(2)->rect().center().y()),
              l->child(2));

    // Down: the focus and the selection go to « Course »; Up at the top stays.
    toucheAccessible(cbo->liste(), Qt::Key_Down);
    focus = EspionAccessible::de(cbo->liste(), QAccessible::Focus);
    ASSERT_EQ(focus.size(), 2);
    EXPECT_EQ(focus[1].enfant, 2);
    const auto selections = EspionAccessible::de(cbo->liste(), QAccessible::Selection);
    ASSERT_FALSE(selections.isEmpty());
    EXPECT_EQ(selections.last().enfant, 2);
    EXPECT_TRUE(l->child(2)->state().focused);
    EXPECT_FALSE(l->child(1)->state().selected);
    toucheAccessible(cbo->liste(), Qt::Key_Down); // already the last: no event
    EXPECT_EQ(EspionAccessible::de(cbo->liste(), QAccessible::Focus).size(), 2);

    // Enter takes it; the focus is the combo's again, named by the choice.
    EspionAccessible::vide();
    // Return takes Course, closes the list and gives the focus back to the combo, which raises one
    // Focus event.
    toucheAccessible(cbo->liste(), Qt::Key_Return);
    EXPECT_FALSE(cbo->isOpen());
    EXPECT_EQ(cbo->Text(), "Course");
    EXPECT_EQ(EspionAccessible::de(cbo, QAccessible::Focus).size(), 1);
    EXPECT_EQ(c->text(QAccessible::Name), "Course");
    EXPECT_TRUE(l->child(2)->state().invisible);
}

// A colour combo exposes nine swatches named Couleur 1 to 9; setColSel(4) selects the fourth,
// which is child 3 counting from 0.
TEST_F(FenetreAccessible, SwatchComboListsItsNineColours) {
    GxCombo nuancier;
    nuancier.setColCombo(true);
    nuancier.setColSel(4);
    nuancier.setGeometry(0, 0, 90, 21);
    QAccessibleInterface* c = iface(&nuancier);
    EXPECT_EQ(c->text(QAccessible::Name), "Couleur 4");
    QAccessibleInterface* l = c->child(0);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->childCount(), 9);
    EXPECT_EQ(l->child(0)->text(QAccessible::Name), "Couleur 1");
    EXPECT_EQ(l->child(8)->text(QAccessible::Name), "Couleur 9");
    EXPECT_TRUE(l->child(3)->state().selected);
    // The swatches lie in three rows of three, left to right.
    EXPECT_LT(l->child(0)->rect().x(), l->child(1)->rect().x());
    EXPECT_EQ(l->child(0)->rect().y(), l->child(1)->rect().y());
    // Child 4 is the middle of the second row, so it lies below child 1.
    EXPECT_LT(l->child(1)->rect().y(), l->child(4)->rect().y());
}

TEST_F(FenetreAccessible, StatusPanelsAndWaitPanelValue) {
    QAccessibleInterface* b = iface(barre);
    ASSERT_EQ(b->childCount(), 3);
    // Child 1 is panel 2, the one given text in SetUp.
    QAccessibleInterface* p2 = b->child(1);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->role(), QAccessible::StaticText);
    EXPECT_EQ(p2->text(QAccessible::Name), "45°30'00\" N");
    EXPECT_EQ(b->indexOfChild(p2), 1);
    EXPECT_EQ(p2->parent(), b);
    // Index 3 is past the three panels and yields null.
    EXPECT_EQ(b->child(3), nullptr);
    EspionAccessible espion;
    // Setting panel 3's text raises one NameChanged for child 2.
    barre->setPanelText(3, QStringLiteral("120 m"));
    EXPECT_EQ(b->child(2)->text(QAccessible::Name), "120 m");
    const auto noms = EspionAccessible::de(barre, QAccessible::NameChanged);
    ASSERT_EQ(noms.size(), 1);
    EXPECT_EQ(noms[0].enfant, 2);

    attente->setTexteAttente(QStringLiteral("Réception en cours"));
    // With a maximum of 200, progress 50 reads as 25 % in the Value text.
    attente->setMax(200);
    attente->MAJProgressBar(0);
    attente->MAJProgressBar(50);
    QAccessibleInterface* a = iface(attente);
    EXPECT_EQ(a->text(QAccessible::Name), "Réception en cours");
    ASSERT_NE(a->valueInterface(), nullptr);
    EXPECT_EQ(a->valueInterface()->currentValue().toInt(), 50);
    EXPECT_EQ(a->valueInterface()->maximumValue().toInt(), 200);
    EXPECT_EQ(a->text(QAccessible::Value), "25 %");
    const auto valeurs = EspionAccessible::de(attente, QAccessible::ValueChanged);
    ASSERT_FALSE(valeurs.isEmpty());
    EXPECT_EQ(valeurs.last().valeur.toInt(), 50);
    // Its Stop button is a child the reader can press.
    bool stop = false;
    // The Stop button is found among the children by its name, wherever it sits.
    for (int i = 0; i < a->childCount(); ++i)
        stop = stop || a->child(i)->text(QAccessible::Name) == "Stop";
    EXPECT_TRUE(stop);
    attente->MAJProgressBar(-1);
}
