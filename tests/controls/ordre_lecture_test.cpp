// Reading order: bands from top to bottom, columns from left to right within
// a band, cut again inside each column; the Tab order of a window set from it,
// frames read together and a control's own controls after it; boxes tied to
// the labels beside them.
#include "controls/accessible_controles.h"
#include "controls/gx_button.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "controls/gx_label.h"
#include "controls/ordre_lecture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(OrdreLecture, BandsThenColumnsThenBandsAgain) {
    struct Cas {
        const char* nom;
        QList<QRect> zones;
        QList<int> attendu;
    };
    const Cas cas[] = {
        {"a bar of buttons given in any order, the list under it",
         {{200, 0, 90, 25}, {0, 0, 90, 25}, {0, 40, 300, 200}, {100, 0, 90, 25}},
         {1, 3, 0, 2}},
        {"a form of two fields a line: line by line",
         {{120, 30, 100, 22}, {0, 0, 100, 22}, {0, 30, 100, 22}, {120, 0, 100, 22}},
         {1, 3, 2, 0}},
        {"a tall list on the left: the list, then the column beside it",
         {{120, 60, 100, 22}, {120, 0, 100, 22}, {0, 0, 100, 300}, {120, 30, 100, 22}},
         {2, 1, 3, 0}},
        {"label and box on one line, a few pixels lower",
         {{102, 0, 40, 22}, {0, 3, 100, 16}, {102, 28, 40, 22}, {0, 31, 100, 16}},
         {1, 0, 3, 2}},
        // The qualifying dialog: four lists, the figures on the right, the
        // comment under the lists and the buttons bottom right.
        {"lists, figures, comment and buttons",
         {{682, 234, 100, 26},
          {8, 8, 150, 160},
          {524, 36, 40, 22},
          {324, 2, 192, 87},
          {166, 8, 150, 160},
          {8, 176, 500, 84},
          {330, 91, 180, 80},
          {524, 8, 40, 22},
          {682, 202, 100, 26}},
         {1, 4, 3, 6, 7, 2, 5, 8, 0}},
        {"parts over each other: top, then left",
         {{50, 50, 100, 100}, {0, 0, 100, 100}, {20, 50, 100, 100}},
         {1, 2, 0}},
        {"touching edges are gaps", {{0, 20, 50, 20}, {0, 0, 50, 20}}, {1, 0}},
        {"nothing", {}, {}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(OrdreLecture(c.zones), c.attendu) << c.nom;
}

namespace {
// A control with two buttons of its own, as a list with its "−" and pencil.
// Its buttons are created right to left, and read left to right.
struct Composite : QWidget {
    GxButton* crayon = new GxButton(this);
    GxButton* moins = new GxButton(this);
    explicit Composite(QWidget* parent) : QWidget(parent) {
        setFocusPolicy(Qt::StrongFocus);
        crayon->setGeometry(80, 0, 20, 20);
        moins->setGeometry(60, 0, 20, 20);
    }
};

QList<QWidget*> tabulations(QWidget* premier, int n, Qt::Key touche) {
    premier->setFocus(Qt::TabFocusReason);
    QList<QWidget*> vus{QApplication::focusWidget()};
    for (int i = 1; i < n; ++i) {
        QTest::keyClick(QApplication::focusWidget(), touche);
        vus << QApplication::focusWidget();
    }
    return vus;
}
} // namespace

TEST(OrdreLecture, TabWalksTheWindowAsItReadsWhereItIsWhenShown) {
    // Created in no order: the buttons at the bottom (swapped after the call,
    // as a dialog lays itself out when shown), a frame of two text boxes on
    // the right, a composite on the left, a hidden box.
    QWidget fenetre;
    fenetre.resize(400, 300);
    auto* annuler = new GxButton(QStringLiteral("Annuler"), &fenetre);
    annuler->setGeometry(200, 260, 90, 25);
    auto* valider = new GxButton(QStringLiteral("Valider"), &fenetre);
    valider->setGeometry(300, 260, 90, 25);
    auto* cadre = new GxFrame(QStringLiteral("Cadre"), &fenetre);
    cadre->setGeometry(200, 0, 190, 200);
    auto* bas = new QLineEdit(cadre);
    bas->setGeometry(10, 60, 100, 22);
    auto* haut = new QLineEdit(cadre);
    haut->setGeometry(10, 20, 100, 22);
    auto* liste = new Composite(&fenetre);
    liste->setGeometry(0, 0, 190, 250);
    auto* cache = new QLineEdit(&fenetre);
    cache->setGeometry(0, 260, 100, 22);
    cache->hide();

    LectureEnOrdre(&fenetre);
    valider->move(200, 260);
    annuler->move(300, 260);
    fenetre.show();
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    const QList<QWidget*> attendus{liste, liste->moins, liste->crayon, haut, bas, valider,
                                   annuler};
    EXPECT_EQ(tabulations(liste, 8, Qt::Key_Tab), attendus + QList<QWidget*>{liste});
    QList<QWidget*> arriere(attendus.rbegin(), attendus.rend());
    arriere.prepend(liste);
    EXPECT_EQ(tabulations(liste, 8, Qt::Key_Backtab), arriere);

    // The hidden box, once shown, is read where it lies: before the buttons.
    cache->show();
    const QList<QWidget*> ensuite{liste, liste->moins, liste->crayon, haut, bas, cache, valider,
                                  annuler, liste};
    EXPECT_EQ(tabulations(liste, 9, Qt::Key_Tab), ensuite);
}

TEST(OrdreLecture, BoxesAreNamedByTheLabelBesideThem) {
    QWidget fenetre;
    fenetre.resize(400, 300);
    auto* cadre = new GxFrame(QStringLiteral("Cadre"), &fenetre);
    cadre->setGeometry(0, 0, 400, 300);
    auto libelle = [&](const char* texte, int x, int y) {
        auto* l = new GxLabel(QString::fromUtf8(texte), cadre);
        l->setGeometry(x, y, 90, 16);
        return l;
    };
    auto boite = [&](int x, int y) {
        auto* t = new QLineEdit(cadre);
        t->setGeometry(x, y, 80, 22);
        return t;
    };
    // Created boxes first: the order of creation plays no part.
    QLineEdit* aGauche = boite(100, 0);
    QLineEdit* dessous = boite(0, 60);
    QLineEdit* apresBouton = boite(200, 120);
    QLineEdit* nomme = boite(100, 160);
    QLineEdit* loin = boite(300, 220);
    auto* choix = new GxCombo(cadre);
    choix->setGeometry(100, 250, 120, 21);
    choix->StringToCbo(QStringLiteral("Vélo;Course"));
    choix->setItem(1);
    GxLabel* port = libelle("Port", 0, 3);
    GxLabel* depart = libelle("Départ", 0, 40);
    libelle("Couleur", 0, 123);
    (new GxButton(QStringLiteral("…"), cadre))->setGeometry(100, 120, 26, 22);
    libelle("Fixe", 0, 163);
    nomme->setAccessibleName(QStringLiteral("Nom donné"));
    libelle("Ailleurs", 0, 200);
    GxLabel* sport = libelle("Sport", 0, 253);

    LectureEnOrdre(&fenetre);
    // On its left on the same line, or just above it.
    EXPECT_EQ(aGauche->accessibleName(), "Port");
    EXPECT_EQ(LibelleDe(aGauche), port);
    EXPECT_EQ(dessous->accessibleName(), "Départ");
    EXPECT_EQ(LibelleDe(dessous), depart);
    // A button read between them, a name of its own, a label elsewhere: none.
    EXPECT_EQ(apresBouton->accessibleName(), "");
    EXPECT_EQ(nomme->accessibleName(), "Nom donné");
    EXPECT_EQ(loin->accessibleName(), "");
    EXPECT_EQ(LibelleDe(loin), nullptr);
    // A combo keeps its choice as its name; the label says what it is for.
    EXPECT_EQ(LibelleDe(choix), sport);
    EXPECT_EQ(choix->accessibleName(), "");
}
