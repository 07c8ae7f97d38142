// Row editing in GxGrid on real SQLite files: the action buttons, the cell
// editor and its keys, every refusal, and the statements' effects.
#include "browser/gx_grid.h"
#include "browser_fixture.h"
#include "controls/gx_button.h"
#include "database/reference_tables.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Three grids on a temporary database: sports, places, and sub-places linked to the place grid.
// Through that link, the place grid's selected row decides which place a new sub-place is checked
// against.
class EditionGrille : public ::testing::Test, public BaseTemporaire {
protected:
    void SetUp() override {
        // The tests depend on rows that exist before any edit. SPORT has two rows, Vélo and Course
        // (key 2). Lyon is place key 1 and paris is key 2. SOUS_LIEU has one row, Parc under Lyon.
        // TYPE has one row, Sortie.
        references();
        prepare(sport, &TableSport, QStringLiteral("SELECT P_PRIMAIRE, P_SPORT FROM SPORT"), 20);
        prepare(lieu, &TableLieu, QStringLiteral("SELECT L_PRIMAIRE, L_LIEU FROM LIEU"), 20);
        // An empty query skips setRequete in prepare, so the sub-place grid loads nothing until a
        // test gives it a query for a chosen place.
        prepare(sousLieu, &TableSousLieu, QString(), 20);
        sousLieu.setGridLien(&lieu);
    }
    // Column 0 holds the key and is hidden. Column 1 is the editable text; its MaxSize becomes the
    // editor's maxLength (20 in ButtonsFollowTheEditState). Only the type table gets a third,
    // colour-picker column. The query comes last, after the columns and table it is read into.
    void prepare(GxGrid& g, const TableReference* t, const QString& requete, int max) {
        g.resize(200, 140);
        g.setDb(db);
        g.setMessages(&messages);
        g.AddColumn(0).Visible = false;
        clsColumns& c = g.AddColumn(1);
        c.setWidth(120);
        c.MaxSize = max;
        if (t == &TableType)
            g.AddColumn(2).ColorPicker = true;
        g.setTable(t);
        g.setValChamp(1);
        g.setAjSupMod(true);
        if (!requete.isEmpty())
            g.setRequete(requete);
    }
    // Reads one integer from the database. The tests use it to check what the grid's statements
    // wrote, or that a refusal wrote nothing.
    int64_t compte(const char* sql) { return db->scalar(QString::fromUtf8(sql)).toLongLong(); }
    // Return in the cell editor is what commits the text. Passing entree=false leaves the text
    // typed but not committed.
    void saisit(GxGrid& g, const QString& texte, bool entree = true) {
        g.txtCell()->setText(texte);
        if (entree)
            QTest::keyClick(g.txtCell(), Qt::Key_Return);
    }

    GxGrid sport, lieu, sousLieu;
};

TEST_F(EditionGrille, ButtonsFollowTheEditState) {
    EXPECT_TRUE(sport.cmdAjouter()->isVisibleTo(&sport));
    EXPECT_TRUE(sport.cmdSuppression()->isVisibleTo(&sport));
    EXPECT_TRUE(sport.cmdModification()->isVisibleTo(&sport));
    EXPECT_FALSE(sport.cmdModifOK()->isVisibleTo(&sport));
    // Each action button is 20 by 20, so the buttons sit 20 pixels apart from the right edge
    // leftward.
    EXPECT_EQ(sport.cmdAjouter()->size(), QSize(20, 20));
    // Add, delete, modify side by side at the right end of the header row.
    EXPECT_EQ(sport.cmdModification()->x() + 20, sport.width());
    EXPECT_EQ(sport.cmdSuppression()->x() + 20, sport.cmdModification()->x());
    sport.Ajouter();
    EXPECT_TRUE(sport.ModeEdition() && sport.ModeAjout());
    EXPECT_FALSE(sport.cmdAjouter()->isVisibleTo(&sport));
    EXPECT_TRUE(sport.cmdAnnulerModif()->isVisibleTo(&sport));
    EXPECT_TRUE(sport.cmdModifOK()->isVisibleTo(&sport));
    EXPECT_TRUE(sport.txtCell()->isVisibleTo(&sport));
    // A new row's editor opens in the first row band, one pixel under the header. It is as wide as
    // column 1 (120) and 18 pixels high.
    EXPECT_EQ(sport.txtCell()->geometry(), QRect(0, sport.HeaderHeight() + 1, 120, 18));
    EXPECT_EQ(sport.txtCell()->maxLength(), 20);
    // Escape closes it without change.
    sport.txtCell()->setText(QStringLiteral("Natation"));
    QTest::keyClick(sport.txtCell(), Qt::Key_Escape);
    EXPECT_FALSE(sport.ModeEdition() || sport.ModeAjout());
    EXPECT_FALSE(sport.txtCell()->isVisibleTo(&sport));
    // Still the two sports from SetUp: Escape wrote nothing.
    EXPECT_EQ(compte("SELECT COUNT(*) FROM SPORT"), 2);
    // With ModSup only delete and modify are offered.
    sport.setAjSupMod(false);
    sport.setModSup(true);
    EXPECT_FALSE(sport.cmdAjouter()->isVisibleTo(&sport));
    EXPECT_TRUE(sport.cmdSuppression()->isVisibleTo(&sport));
}

TEST_F(EditionGrille, ButtonsAndLastColumnFollowAWidthChange) {
    // A grid loaded before its window was laid out, then made wider: the
    // last column's header and the buttons reach the new right end.
    sport.show();
    sport.resize(400, 140);
    // At width 400, the modify button starts at 380, delete at 360 and add at 340. The last header
    // ends at 340.
    EXPECT_EQ(sport.cmdModification()->x() + 20, 400);
    EXPECT_EQ(sport.cmdSuppression()->x() + 20, sport.cmdModification()->x());
    EXPECT_EQ(sport.cmdAjouter()->x() + 20, sport.cmdSuppression()->x());
    const GxButton* entete = sport.BoutonEntete(1);
    EXPECT_EQ(entete->x() + entete->width(), sport.cmdAjouter()->x());
}

TEST_F(EditionGrille, AddRefusalsThenSuccessSelectsTheNewRow) {
    struct Cas {
        QString texte;
        QString message;
    };
    // Each refusal is tried in a fresh add. The duplicate check ignores case, including accented
    // capitals ("VÉLO" against "Vélo"), and "course" matches the existing Course.
    const Cas refus[] = {{"", "Il faut saisir une donnée"},
                         {"a|b", "Le caractère | est interdit en saisi"},
                         {"vélo", "Cet enregistrement existe déjà"},
                         {"VÉLO", "Cet enregistrement existe déjà"},
                         {"course", "Cet enregistrement existe déjà"}};
    for (const Cas& c : refus) {
        messages.clear();
        sport.Ajouter();
        saisit(sport, c.texte);
        // One message per attempt. On failure the typed text is printed, so the failing case can
        // be told apart.
        ASSERT_EQ(messages.count(), 1) << c.texte.toStdString();
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
        EXPECT_TRUE(sport.ModeEdition()); // the editor stays open
    }
    EXPECT_EQ(compte("SELECT COUNT(*) FROM SPORT"), 2);
    messages.clear();
    QSignalSpy change(&sport, &GxGrid::RowColChange);
    // Quotes, percent, underscore and backslash must all be stored literally. The count query
    // below doubles the quotes so it can match the stored value.
    saisit(sport, QStringLiteral("L'Étape 'quote' %_\\"));
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_FALSE(sport.ModeEdition());
    EXPECT_EQ(compte("SELECT COUNT(*) FROM SPORT WHERE P_SPORT='L''Étape ''quote'' %_\\'"), 1);
    // The added row becomes the selection, and the last RowColChange carries that row's number.
    ASSERT_GT(sport.RowSel(), 0);
    EXPECT_EQ(sport.donnees().Texte(sport.RowSel(), 1), QStringLiteral("L'Étape 'quote' %_\\"));
    ASSERT_GE(change.count(), 1);
    EXPECT_EQ(change.last().at(0).toInt(), sport.RowSel());
}

TEST_F(EditionGrille, SubPlacesAreCheckedWithinTheirPlace) {
    // No place chosen: refused with the routine's error, nothing written.
    sousLieu.Ajouter();
    saisit(sousLieu, QStringLiteral("Berges"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
    // A missing place ends in the routine's error (Critical, not Warning), and SOUS_LIEU keeps its
    // one row.
    EXPECT_TRUE(messages.last().text.startsWith("Error 13 ("));
    EXPECT_TRUE(messages.last().text.endsWith(") dans la fonction GestionDonnees"));
    EXPECT_EQ(compte("SELECT COUNT(*) FROM SOUS_LIEU"), 1);
    // Closes the editor before the next add.
    sousLieu.AnnulerModif();
    // "Parc" exists under Lyon (key 1): accepted under paris, refused under Lyon.
    lieu.SelectRowItem(QStringLiteral("paris"), 1);
    // Key 2 is paris, the place just selected.
    sousLieu.setRequete(QStringLiteral("SELECT S_PRIMAIRE, S_LIEU FROM SOUS_LIEU WHERE "
                                       "S_KEY_LIEU=2"));
    messages.clear();
    sousLieu.Ajouter();
    // "parc" is accepted under paris although "Parc" exists under Lyon: duplicates are looked for
    // only within the linked place.
    saisit(sousLieu, QStringLiteral("parc"));
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_EQ(compte("SELECT COUNT(*) FROM SOUS_LIEU WHERE S_KEY_LIEU=2 AND S_LIEU='parc'"), 1);
    lieu.SelectRowItem(QStringLiteral("Lyon"), 1);
    sousLieu.Ajouter();
    // Under Lyon the same word in capitals is refused, since the check within a place ignores
    // case.
    saisit(sousLieu, QStringLiteral("PARC"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Cet enregistrement existe déjà"));
}

TEST_F(EditionGrille, RenameKeepsTheRowAndEnterConfirms) {
    messages.clear();
    sport.Modifier();
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Pour modifier, il faut selectionner une ligne"));
    sport.SelectRowItem(QStringLiteral("Course"), 1);
    const int ligne = sport.RowSel();
    sport.Modifier();
    ASSERT_TRUE(sport.ModeModif());
    EXPECT_EQ(sport.txtCell()->text(), QStringLiteral("Course"));
    // The editor sits in the selected row's band. For row 2 that is HeaderHeight + 20 + 1.
    EXPECT_EQ(sport.txtCell()->y(), sport.HeaderHeight() + (ligne - 1) * 20 + 1);
    QSignalSpy change(&sport, &GxGrid::RowColChange);
    saisit(sport, QStringLiteral("Course à pied"));
    // The key stays 2: renaming updates the record in place instead of adding one.
    EXPECT_EQ(compte("SELECT COUNT(*) FROM SPORT WHERE P_SPORT='Course à pied' AND P_PRIMAIRE=2"),
              1);
    EXPECT_EQ(sport.RowSel(), ligne);
    // The row keeps its place, so no RowColChange is sent.
    EXPECT_EQ(change.count(), 0);
    // The owner's own modification replaces the editor.
    int appels = 0;
    // Once an external call is set, Modifier runs it and opens no editor.
    sport.setAppelExterne([&] { ++appels; });
    sport.Modifier();
    EXPECT_EQ(appels, 1);
    EXPECT_FALSE(sport.ModeEdition());
}

TEST_F(EditionGrille, DeleteChecksUseSubPlacesAndTheQuestion) {
    // Writes one performance, which gives Vélo a use in another table.
    perf(1, 1, 2, "2024-05-01 10:00:00", 100, 1000, 10.0, 1000, 0);
    messages.clear();
    sport.Supprimer();
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Pour supprimer, il faut selectionner une ligne"));
    const QString utilise = QStringLiteral(
        "Cet enregistrement ne peut être supprimé car il est présent dans une autre table");
    // Vélo is used by the performance.
    sport.SelectRowItem(QStringLiteral("Vélo"), 1);
    sport.Supprimer();
    EXPECT_EQ(messages.last().text, utilise);
    // Lyon has a sub-place and no performance: still refused.
    lieu.SelectRowItem(QStringLiteral("Lyon"), 1);
    lieu.Supprimer();
    EXPECT_EQ(messages.last().text, utilise);
    EXPECT_EQ(compte("SELECT COUNT(*) FROM LIEU WHERE L_PRIMAIRE=1"), 1);
    // Course: the question, No keeps it, Yes deletes and clears the selection.
    sport.SelectRowItem(QStringLiteral("Course"), 1);
    // The next question is answered No, so the row must survive it. Then Yes is set before the
    // second delete.
    messages.answerNext(false);
    sport.Supprimer();
    EXPECT_TRUE(messages.last().question);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Etes-vous sûr de vouloir supprimer cet enregistrement ?"));
    EXPECT_EQ(compte("SELECT COUNT(*) FROM SPORT"), 2);
    messages.answerNext(true);
    sport.Supprimer();
    EXPECT_EQ(compte("SELECT COUNT(*) FROM SPORT"), 1);
    // After the delete, nothing is selected and one sport remains.
    EXPECT_EQ(sport.RowSel(), 0);
    EXPECT_EQ(sport.NombreLigne(), 1);
}

TEST_F(EditionGrille, BlankRowIsNeverRenamedNorDeleted) {
    GxGrid type;
    // Set before prepare, so that the load gives row 1 as the blank row.
    type.setWithBlankItem(true);
    prepare(type, &TableType, QStringLiteral("SELECT T_PRIMAIRE, T_TYPE, T_COULEUR FROM TYPE"), 12);
    type.setRowSel(1);
    messages.clear();
    type.Supprimer();
    // On the blank row the refusal is a single Critical message, and no question is asked.
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_FALSE(messages.last().question);
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
    type.Modifier();
    saisit(type, QStringLiteral("Nouveau"));
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
    // Neither the refused delete nor the refused rename touched TYPE: its one row and "Sortie" are
    // intact.
    EXPECT_EQ(compte("SELECT COUNT(*) FROM TYPE"), 1);
    EXPECT_EQ(compte("SELECT COUNT(*) FROM TYPE WHERE T_TYPE='Sortie'"), 1);
    EXPECT_EQ(db->scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}
} // namespace
