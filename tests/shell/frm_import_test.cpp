// The qualifying dialog, the modification of a stored performance and the
// "Importer" flow, on real SQLite files with scripted answers.
#include "browser/browser_fixture.h"
#include "browser/gx_grid.h"
#include "common/date_time.h"
#include "controls/graphics.h"
#include "controls/gx_button.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "shell/frm_import.h"
#include "shell/import_flow.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Fixture over a temporary database: SetUp loads the reference rows through references() and
// points the import options at that database with the type, heart-rate and pedalling grids all on,
// so every test starts from the widest dialog and turns options off itself where it needs to.
class ImportTest : public ::testing::Test, public BaseTemporaire {
protected:
    void SetUp() override {
        references();
        options.Db = db;
        options.GrilleType = true;
        options.GrilleCardio = true;
        options.GrillePedalage = true;
    }
    // Selects the first row whose column 1 text equals nom, scanning rows 1 to NombreLigne; when
    // no row matches it returns false and leaves the selection as it was.
    static bool choisit(GxGrid* g, const QString& nom) {
        for (int i = 1; i <= g->NombreLigne(); ++i)
            if (g->donnees().Texte(i, 1) == nom) {
                g->setRowSel(i);
                return true;
            }
        return false;
    }
    // One value from the fixture's database; a NULL column comes back as a null QVariant, which
    // the tests check with isNull.
    QVariant valeur(const char* sql) { return db->scalar(QString::fromUtf8(sql)); }
    OptionsImport options;
};

// The first dialog lives in its own scope so it is gone before the second is built; with the three
// grids off the width drops from 790 to 672 and the sub-place frame takes the freed room, from 87
// to 191 high.
TEST_F(ImportTest, SizesFollowTheOptions) {
    {
        frmImport f(options, messages);
        EXPECT_EQ(f.windowTitle(), "Import");
        EXPECT_EQ(f.width(), 790);
        EXPECT_TRUE(f.GxGridType()->isVisibleTo(&f));
        EXPECT_EQ(f.fraSousLieu()->height(), 87);
        EXPECT_EQ(f.txtKCal()->maxLength(), 4);
        EXPECT_EQ(f.txtFCMoy()->maxLength(), 3);
        EXPECT_EQ(f.GxGridSport()->NombreLigne(), 2);
        EXPECT_EQ(f.GxGridType()->NombreLigne(), 2); // blank row + Sortie
        EXPECT_EQ(f.GxGridType()->Columns(1).MaxSize, 12);
    }
    options.GrilleType = options.GrilleCardio = options.GrillePedalage = false;
    frmImport f(options, messages);
    EXPECT_EQ(f.width(), 672);
    EXPECT_FALSE(f.GxGridType()->isVisibleTo(&f));
    EXPECT_EQ(f.fraSousLieu()->height(), 191);
    EXPECT_FALSE(f.txtFCMoy()->isVisibleTo(&f));
    EXPECT_FALSE(f.txtCadMoy()->isVisibleTo(&f));
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

// The type list's "Coul" header is whole beside its three buttons, with
// its scroll bar too (more types than the list shows).
TEST_F(ImportTest, TheColourHeaderIsWhole) {
    // First pass with the reference types only, second after three more types are inserted so the
    // list needs its scroll bar; in both the header button must fit its text plus 4 pixels and end
    // before the add button.
    for (const bool defilement : {false, true}) {
        if (defilement)
            sql("INSERT INTO TYPE (T_TYPE, T_COULEUR) VALUES ('Course', 255), ('Repos', 0), "
                "('Compétition', 8421504)");
        frmImport f(options, messages);
        f.show();
        GxGrid* types = f.GxGridType();
        GxButton* coul = types->BoutonEntete(2);
        ASSERT_NE(coul, nullptr);
        EXPECT_EQ(coul->Caption(), "Coul");
        EXPECT_GE(coul->width(), TailleTexte(PoliceControles(), "Coul").width() + 4)
            << (defilement ? "with" : "without") << " the scroll bar";
        EXPECT_LE(coul->x() + coul->width(), types->cmdAjouter()->x());
    }
}

TEST_F(ImportTest, ValiderChecksInOrder) {
    frmImport f(options, messages);
    struct Etape {
        std::function<void()> action;
        QString message;
    };
    // Each step fixes the fault the previous message named and so brings out the next check in
    // order; the third step spoils every numeric field at once, so only the earliest of their
    // messages may appear.
    const Etape etapes[] = {
        {[] {}, "ERR-001.040 Veuillez-selectionner un sport"},
        {[&] { choisit(f.GxGridSport(), "Course"); }, "ERR-001.041 Veuillez-selectionner un Lieu"},
        {[&] {
             choisit(f.GxGridLieu(), "L'Isle");
             f.txtFCMoy()->setText("12a");
             f.txtFCMax()->setText("x");
             f.txtCadMoy()->setText("y");
             f.txtCadMax()->setText("z");
             f.txtKCal()->setText("w");
         },
         "ERR-001.042 Fréq cardiaque moyen au format numérique"},
        {[&] { f.txtFCMoy()->setText("140"); },
         "ERR-001.043 Fréq cardiaque max au format numérique"},
        {[&] { f.txtFCMax()->setText(""); },
         "ERR-001.044 Cadence de pédalage moyen au format numérique"},
        {[&] { f.txtCadMoy()->setText("-1"); },
         "ERR-001.045 Cadence de pédalage max au format numérique"},
        {[&] { f.txtCadMax()->setText("1e2"); },
         "ERR-001.046 Nombre de calories au format numérique"},
    };
    // After each action Valider must fail with exactly one warning, the one for the earliest check
    // still failing, and IsOK stays false throughout.
    for (const Etape& e : etapes) {
        messages.clear();
        e.action();
        EXPECT_FALSE(f.Valider());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, e.message);
        EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
        EXPECT_FALSE(f.IsOK());
    }
    // Emptying the calories clears the last fault: an empty field counts as not given, as the
    // cleared FCMax showed, while "-1" and "1e2" already passed as numeric.
    f.txtKCal()->setText("");
    f.fraCommentaire()->setText("Sortie d'été");
    messages.clear();
    EXPECT_TRUE(f.Valider());
    EXPECT_TRUE(f.IsOK());
    // The keys are those the reference rows give to "Course" and "L'Isle"; no sub-place and no
    // type chosen give 0, and the figures keep the text as typed, "1e2" included.
    const Qualification& q = f.Reponses();
    EXPECT_EQ(q.KeySport, 2);
    EXPECT_EQ(q.KeyLieu, 3);
    EXPECT_EQ(q.KeySousLieu, 0);
    EXPECT_EQ(q.KeyType, 0);
    EXPECT_EQ(q.Commentaire, "Sortie d'été");
    EXPECT_EQ(q.FCMoy, "140");
    EXPECT_EQ(q.CadMax, "1e2");
}

TEST_F(ImportTest, PlaceChoiceFiltersSubPlacesAndRecolouring) {
    frmImport f(options, messages);
    choisit(f.GxGridLieu(), "paris");
    EXPECT_EQ(f.GxGridSousLieu()->NombreLigne(), 0);
    choisit(f.GxGridLieu(), "Lyon");
    ASSERT_EQ(f.GxGridSousLieu()->NombreLigne(), 1);
    EXPECT_EQ(f.GxGridSousLieu()->Columns(1).Caption, "Lyon");
    // Recolour Sortie (row 2) with swatch 5, green 0,128,0 = 32768.
    f.GxGridType()->setRowSel(2);
    f.ShowColorPicker(255, 110, 40, 40, 20, true);
    EXPECT_TRUE(f.cboColor()->isVisibleTo(&f));
    EXPECT_EQ(f.cboColor()->ColSel(), 2); // 255 is swatch 2 (red)
    f.cboColor()->setColSel(5);
    // CouleurChoisie writes the chosen swatch to the type's row at once, before the grid is
    // reloaded, so the database check below sees it while the grid may still show the old value.
    f.CouleurChoisie();
    EXPECT_EQ(valeur("SELECT T_COULEUR FROM TYPE WHERE T_PRIMAIRE=1").toInt(), 32768);
    // Reloading reads the table again, so column 2 of row 2 now shows the stored colour.
    EXPECT_TRUE(f.RechargeGrille());
    EXPECT_EQ(f.GxGridType()->donnees().Texte(2, 2), "32768");
    // Annuler leaves IsOK false and hides the colour combo along with the rest of the choice.
    f.Annuler();
    EXPECT_FALSE(f.IsOK());
    EXPECT_FALSE(f.cboColor()->isVisibleTo(&f));
}

// The type list's colour combo, used with the window system's mouse: shown
// over the cell, its swatches in a pop-up of their own, gone when the focus
// moves to the comment.
TEST_F(ImportTest, ColourComboOpensInItsPopupAndGoesWithTheFocus) {
    // Clicks go through the window handle, so they take the window system's route rather than a
    // direct event; the window is made active and waited for so the focus checks below have a
    // focused window to test.
    frmImport f(options, messages);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QWindow* fenetre = f.windowHandle();
    GxGrid* types = f.GxGridType();
    // The colour cell of "Sortie", row 2 (the blank row is row 1).
    const clsColumns& coul = types->Columns(2);
    // x is the middle of column 2; y is the header height plus one and a half row heights, the
    // middle of the second row, e.g. header 20 and rows 16 give 20 + 24 = 44.
    const QPoint cellule(coul.Left + coul.Width / 2,
                         types->HeaderHeight() + types->HauteurLigne() * 3 / 2);
    QTest::mouseClick(fenetre, Qt::LeftButton, {}, types->mapTo(&f, cellule));
    GxCombo* c = f.cboColor();
    ASSERT_TRUE(c->isVisibleTo(&f));
    EXPECT_EQ(c->ColSel(), 2); // 255 is swatch 2 (red)
    EXPECT_TRUE(c->hasFocus());

    // Its swatches: a pop-up under it; swatch 5 (second row, middle) chosen
    // where it is drawn.
    QTest::mouseClick(fenetre, Qt::LeftButton, {}, c->mapTo(&f, QPoint(5, c->height() / 2)));
    ASSERT_TRUE(c->isOpen());
    QWidget* liste = c->liste();
    EXPECT_EQ(liste->windowType(), Qt::Popup);
    const int W = c->width(), r = c->hauteurLigne(), hc = c->hauteurFermee();
    // The swatch point comes from the combo's width W, row height r and closed height hc; with W =
    // 90, r = 20 and hc = 20 it is (4 + 32 + 10, 4 + 40 + 4 + 8 - 20) = (46, 36).
    const QPoint nuance(4 + int(W / 3.0 + 2) + int(W / 3.0 - 10) / 2,
                        4 + 2 * r + 4 + (r - 4) / 2 - hc);
    // The click goes to the pop-up's own window handle, since the list is a separate top-level
    // pop-up and not a child of the dialog.
    QTest::mouseClick(liste->windowHandle(), Qt::LeftButton, {}, nuance);
    EXPECT_FALSE(c->isOpen());
    EXPECT_EQ(c->ColSel(), 5);
    EXPECT_EQ(valeur("SELECT T_COULEUR FROM TYPE WHERE T_PRIMAIRE=1").toInt(), 32768);
    EXPECT_TRUE(c->isVisibleTo(&f));

    // A click in "Commentaire": the combo no longer covers the cell.
    QWidget* commentaire = f.fraCommentaire();
    // Moving the focus to the comment is what hides the combo; the chosen colour stays stored.
    QTest::mouseClick(fenetre, Qt::LeftButton, {},
                      commentaire->mapTo(&f, commentaire->rect().center()));
    EXPECT_FALSE(c->isVisibleTo(&f));
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

TEST_F(ImportTest, ModifPerfUpdatesTheRowAndReportsFailures) {
    perf(7, 1, 1, "2024-05-01 10:00:00", 100, 1000, 10.0, 1000, 0);
    // The texts stand for the row as the main list shows it: sport, place, sub-place, type and
    // comment, then the figures, of which "150" fills FCMoy and "90" CadMax; an empty figure
    // stores NULL, as K_FCMAX shows.
    const QStringList textes{"Course", "Lyon", "Parc", "Sortie", "L'avis", "150", "", "", "", "90"};
    // The callback receives the dialog already filled from the texts, checks that filling and
    // validates as a user would.
    ResultatModifPerf r = ModifPerf(options, 7, textes, messages, [](frmImport& f) {
        EXPECT_EQ(f.GxGridSport()->RowSel(), 2);
        EXPECT_EQ(f.GxGridSousLieu()->RowSel(), 1);
        EXPECT_EQ(f.txtFCMoy()->text(), "150");
        EXPECT_EQ(f.txtCadMax()->text(), "90");
        f.Valider();
    });
    EXPECT_TRUE(r.IsOK && r.Enregistre) << messages.texts().toStdString();
    EXPECT_EQ(r.Commentaire, "L'avis");
    EXPECT_EQ(valeur("SELECT K_KEY_SPORT FROM STRIVON WHERE K_PRIMAIRE=7").toInt(), 2);
    EXPECT_EQ(valeur("SELECT K_KEY_SOUSLIEU FROM STRIVON WHERE K_PRIMAIRE=7").toInt(), 1);
    EXPECT_EQ(valeur("SELECT K_COMMENT FROM STRIVON WHERE K_PRIMAIRE=7").toString(), "L'avis");
    EXPECT_TRUE(valeur("SELECT K_FCMAX FROM STRIVON WHERE K_PRIMAIRE=7").isNull());
    EXPECT_EQ(valeur("SELECT K_CADMAX FROM STRIVON WHERE K_PRIMAIRE=7").toInt(), 90);
    // An unknown sub-place leaves none chosen.
    r = ModifPerf(options, 7, {"Course", "Lyon", "Nulle part", "", ""}, messages,
                  [](frmImport& f) { f.Valider(); });
    // "Nulle part" matches no sub-place row, so none is chosen and the stored key becomes 0.
    EXPECT_EQ(valeur("SELECT K_KEY_SOUSLIEU FROM STRIVON WHERE K_PRIMAIRE=7").toInt(), 0);
    // A row deleted meanwhile: the update fails with its message.
    messages.clear();
    // Only row 7 exists, so updating key 8 fails after the dialog was accepted: IsOK is true but
    // Enregistre false, with a single error message.
    r = ModifPerf(options, 8, textes, messages, [](frmImport& f) { f.Valider(); });
    EXPECT_TRUE(r.IsOK);
    EXPECT_FALSE(r.Enregistre);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("ERR-001.112 (3021) "));
    EXPECT_TRUE(messages.last().text.endsWith(
        " dans la fonction MajPerformance de la Feuille frmMain (ligne 10)"));
}

// With "Gestion des types" off the dialog shows no type: the stored type
// stays as it was, whatever else changes.
TEST_F(ImportTest, ModifPerfWithoutTheTypeGridKeepsTheStoredType) {
    perf(7, 1, 1, "2024-05-01 10:00:00", 100, 1000, 10.0, 1000, 0);
    ASSERT_EQ(valeur("SELECT K_KEY_TYPE FROM STRIVON WHERE K_PRIMAIRE=7").toInt(), 1);
    // With the type grid hidden, the "Sortie" text is not applied and the stored type 1 must
    // survive the other changes.
    options.GrilleType = false;
    const ResultatModifPerf r = ModifPerf(options, 7, {"Course", "Lyon", "", "Sortie", "Changé"},
                                          messages, [](frmImport& f) {
                                              EXPECT_FALSE(f.GxGridType()->isVisibleTo(&f));
                                              f.Valider();
                                          });
    EXPECT_TRUE(r.IsOK && r.Enregistre) << messages.texts().toStdString();
    EXPECT_EQ(valeur("SELECT K_KEY_SPORT FROM STRIVON WHERE K_PRIMAIRE=7").toInt(), 2);
    EXPECT_EQ(valeur("SELECT K_COMMENT FROM STRIVON WHERE K_PRIMAIRE=7").toString(), "Changé");
    EXPECT_EQ(valeur("SELECT K_KEY_TYPE FROM STRIVON WHERE K_PRIMAIRE=7").toInt(), 1);

    // With the grid shown, the blank type row still clears it.
    options.GrilleType = true;
    // Row 1 is the blank type row; choosing it with the grid shown sets the stored type to 0.
    ModifPerf(options, 7, {"Course", "Lyon", "", "", ""}, messages, [](frmImport& f) {
        f.GxGridType()->setRowSel(1);
        f.Valider();
    });
    EXPECT_EQ(valeur("SELECT K_KEY_TYPE FROM STRIVON WHERE K_PRIMAIRE=7").toInt(), 0);
}

// A one-point performance on the given day of May 2012 at 08:03:09; different days give different
// performances for the already-stored check. FCMoy 0 means not given, and NbPoints follows the
// single GPS row.
Performance performance(int jour) {
    Performance p;
    p.DatePerf = DateHeure(2012, 5, jour, 8, 3, 9);
    p.Temps = 11856;
    p.Distance = 10000;
    p.VitMoy = Currency::fromRaw(303600);
    p.VitMax = Currency::fromInt(2100);
    p.KCal = 500;
    p.FCMoy = 0;
    p.FCMax = 171;
    const int i = p.tabGPS.addRow();
    p.tabGPS.setValue(1, i, 4512345);
    p.tabGPS.setValue(2, i, 550000);
    p.tabGPS.setValue(3, i, 210);
    p.NbPoints = p.tabGPS.rows();
    return p;
}

TEST_F(ImportTest, ImporterStoresOnceAndMarksStoredPerformances) {
    const PerformanceList tabPerf{performance(7), performance(8)};
    // No row chosen, or a waypoint list.
    for (auto [index, wp] : {std::pair{-1, false}, std::pair{5, false}, std::pair{0, true}}) {
        messages.clear();
        const ResultatImport r =
            Importer(options, tabPerf, index, wp, messages, [](frmImport&) { FAIL(); });
        EXPECT_EQ(r.CleSelection, 0);
        EXPECT_EQ(messages.last().text,
                  "ERR-001.050 Il faut au moins une performance pour pouvoir l'importer");
        EXPECT_EQ(messages.last().title, "Importation impossible");
    }
    messages.clear();
    // Index 1 imports the day-8 performance; the dialog is pre-filled from it, and the new sport,
    // place and sub-place are added through the grids' own entry path.
    ResultatImport r = Importer(options, tabPerf, 1, false, messages, [](frmImport& f) {
        EXPECT_EQ(f.txtKCal()->text(), "500");
        EXPECT_EQ(f.txtFCMax()->text(), "171");
        EXPECT_EQ(f.txtFCMoy()->text(), ""); // 0 is not given
        // A new sport, place and sub-place typed in the dialog's lists.
        f.GxGridSport()->Ajouter();
        f.GxGridSport()->txtCell()->setText("Roller");
        f.GxGridSport()->GestionDonnees();
        f.GxGridLieu()->Ajouter();
        f.GxGridLieu()->txtCell()->setText("Annecy");
        f.GxGridLieu()->GestionDonnees();
        f.GxGridSousLieu()->Ajouter();
        f.GxGridSousLieu()->txtCell()->setText("Le lac");
        f.GxGridSousLieu()->GestionDonnees();
        f.fraCommentaire()->setText("Première");
        f.Valider();
    });
    ASSERT_GT(r.CleSelection, 0) << messages.texts().toStdString();
    EXPECT_TRUE(r.IsOK);
    EXPECT_EQ(r.Commentaire, "Première");
    EXPECT_EQ(valeur("SELECT P.P_SPORT || '/' || L.L_LIEU || '/' || S.S_LIEU FROM STRIVON K "
                     "JOIN SPORT P ON P.P_PRIMAIRE=K.K_KEY_SPORT JOIN LIEU L ON "
                     "L.L_PRIMAIRE=K.K_KEY_LIEU JOIN SOUS_LIEU S ON S.S_PRIMAIRE=K.K_KEY_SOUSLIEU")
                  .toString(),
              "Roller/Annecy/Le lac");
    // One flag per performance in the list: only the day-8 one, just imported, is found stored.
    EXPECT_EQ(PerformancesDejaPresentes(*db, tabPerf), (std::vector<bool>{false, true}));
    // The same performance again: refused before the dialog.
    messages.clear();
    // The same performance is now refused before any dialog opens.
    r = Importer(options, tabPerf, 1, false, messages, [](frmImport&) { FAIL(); });
    EXPECT_EQ(r.CleSelection, 0);
    EXPECT_EQ(messages.last().text, "ERR-001.052 Cet enregistrement est déjà présent dans la base");
    // "Annuler" stores nothing.
    r = Importer(options, tabPerf, 0, false, messages, [](frmImport& f) { f.Annuler(); });
    EXPECT_FALSE(r.IsOK);
    EXPECT_EQ(valeur("SELECT COUNT(*) FROM STRIVON").toInt(), 1);
    EXPECT_EQ(valeur("PRAGMA integrity_check").toString(), "ok");
}
TEST_F(ImportTest, APerformanceWithoutDateIsGivenOneInTheDialog) {
    const PerformanceList stockee{performance(7)};
    // A dated performance is imported first, so its date can later be typed as a duplicate.
    ASSERT_GT(Importer(options, stockee, 0, false, messages,
                       [](frmImport& f) {
                           EXPECT_FALSE(f.txtDate()->isVisibleTo(&f)) << "a dated one asks none";
                           choisit(f.GxGridSport(), "Course");
                           choisit(f.GxGridLieu(), "Lyon");
                           f.Valider();
                       })
                  .CleSelection,
              0)
        << messages.texts().toStdString();
    PerformanceList sansDate{performance(8)};
    sansDate[0].DatePerf = QDateTime();
    // Tomorrow, in the format the date field accepts, to be refused as later than today.
    const QString futur =
        MaintenantLocal().addDays(1).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    messages.clear();
    const ResultatImport r = Importer(options, sansDate, 0, false, messages, [&](frmImport& f) {
        EXPECT_TRUE(f.txtDate()->isVisibleTo(&f));
        choisit(f.GxGridSport(), "Course");
        choisit(f.GxGridLieu(), "Lyon");
        const struct {
            QString saisie;
            const char* message;
        } refus[] = {
            {"", "ERR-001.047 Veuillez saisir la date de départ (JJ/MM/AAAA HH:MM:SS)"},
            {"hier", "ERR-001.047 Veuillez saisir la date de départ (JJ/MM/AAAA HH:MM:SS)"},
            {"31/12/1979 23:59:59",
             "ERR-001.048 La date de départ doit être comprise entre 1980 et aujourd'hui"},
            {futur, "ERR-001.048 La date de départ doit être comprise entre 1980 et aujourd'hui"},
            // The one stored just before.
            {"07/05/2012 08:03:09", "ERR-001.052 Cet enregistrement est déjà présent dans la base"},
        };
        for (const auto& c : refus) {
            messages.clear();
            f.txtDate()->setText(c.saisie);
            EXPECT_FALSE(f.Valider()) << c.saisie.toStdString();
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
        }
        messages.clear();
        // A time without seconds is accepted and stored with seconds 00, as the query below shows.
        f.txtDate()->setText("14/07/2012 09:30");
        EXPECT_TRUE(f.Valider());
    });
    ASSERT_GT(r.CleSelection, 0) << messages.texts().toStdString();
    EXPECT_EQ(valeur("SELECT K_DATE_PERF FROM STRIVON WHERE K_PRIMAIRE=(SELECT MAX(K_PRIMAIRE) "
                     "FROM STRIVON)")
                  .toString(),
              "2012-07-14 09:30:00");
    // Without a date, the duplicate check never matches, even though the dialog gave one when it
    // was stored.
    EXPECT_EQ(PerformancesDejaPresentes(*db, sansDate), std::vector<bool>{false})
        << "a performance without a date is never taken as stored";
}

TEST_F(ImportTest, NothingIsStoredWithoutADate) {
    Performance p = performance(9);
    p.DatePerf = QDateTime();
    Qualification q;
    q.KeySport = 1;
    q.KeyLieu = 1;
    // ImportBDD refuses a date-less performance itself, even with sport and place set, so the
    // guard does not depend on the dialog: it returns 0, gives one message and writes no row.
    EXPECT_EQ(ImportBDD(*db, p, q, messages), 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Cette performance n'a pas de date : elle ne peut pas être "
                                    "enregistrée sans sa date de départ.");
    EXPECT_EQ(messages.last().title, "Importation impossible");
    EXPECT_EQ(valeur("SELECT COUNT(*) FROM STRIVON").toInt(), 0);
}
} // namespace

namespace {
// Pictures of the two dialogs for a look by eye (STRIVON_SHOTS=folder).
TEST_F(ImportTest, PicturesWhenAsked) {
    const QString dossier = qEnvironmentVariable("STRIVON_SHOTS");
    if (dossier.isEmpty())
        GTEST_SKIP();
    frmImport f(options, messages);
    f.show();
    choisit(f.GxGridLieu(), "Lyon");
    choisit(f.GxGridSport(), "Vélo");
    f.GxGridSousLieu()->Ajouter();
    f.grab().save(dossier + "/frm_import.png");
    // Without the figures, for a performance without a date.
    OptionsImport simples = options;
    simples.GrilleCardio = simples.GrillePedalage = false;
    frmImport d(simples, messages);
    // DemanderDate is called before show so the date field is part of the picture.
    d.DemanderDate();
    d.show();
    d.txtDate()->setText("14/07/2012 09:30");
    d.grab().save(dossier + "/frm_import_date.png");
}
} // namespace
