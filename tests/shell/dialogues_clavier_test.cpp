// Each dialog by keyboard: Tab walks every control in reading order from
// the one that has the focus when the dialog opens, and Shift+Tab walks the
// same controls back; the stops are told as a screen reader says them (role
// and name).
#include "browser/browser_fixture.h"
#include "browser/gx_grid.h"
#include "controls/gx_combo.h"
#include "database/backups.h"
#include "database/main_list.h"
#include "listing/main_list_columns.h"
#include "listing/records_fixture.h"
#include "shell/accessibilite.h"
#include "shell/frm_bilan.h"
#include "shell/frm_import.h"
#include "shell/frm_nom.h"
#include "shell/frm_options.h"
#include "shell/frm_records.h"
#include "shell/frm_sauvegardes.h"
#include "shell/message_boxes.h"
#include "trackfiles/file_dialog.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
QString arretLu(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    if (!i)
        return QStringLiteral("?");
    static const QMap<QAccessible::Role, QString> roles{
        {QAccessible::PushButton, "bouton"},     {QAccessible::CheckBox, "case"},
        {QAccessible::ComboBox, "liste déroulante"}, {QAccessible::Table, "tableau"},
        {QAccessible::EditableText, "texte"},    {QAccessible::Graphic, "image"},
    };
    QString lu = roles.value(i->role(), QString::number(int(i->role()))) + " " +
                 i->text(QAccessible::Name);
    // A combo's name is its choice; its label says what it is for.
    if (i->role() == QAccessible::ComboBox && !i->text(QAccessible::Description).isEmpty())
        lu += " (" + i->text(QAccessible::Description) + ")";
    return lu;
}

// The stops of Tab (or Shift+Tab) from the dialog's first focus until it
// comes back to it.
QStringList parcours(QWidget& dialogue, Qt::Key touche) {
    dialogue.show();
    dialogue.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogue));
    QWidget* depart = QApplication::focusWidget();
    if (!depart)
        return {QStringLiteral("aucun focus")};
    QStringList arrets{arretLu(depart)};
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(QApplication::focusWidget(), touche);
        if (QApplication::focusWidget() == depart)
            return arrets;
        arrets << arretLu(QApplication::focusWidget());
    }
    arrets << QStringLiteral("… sans retour au départ");
    return arrets;
}

void verifieParcours(QWidget& dialogue, const QStringList& attendu) {
    const QStringList avant = parcours(dialogue, Qt::Key_Tab);
    EXPECT_EQ(avant, attendu) << avant.join(" | ").toStdString();
    QStringList arriere = parcours(dialogue, Qt::Key_Backtab);
    std::reverse(arriere.begin() + 1, arriere.end());
    EXPECT_EQ(arriere, attendu) << arriere.join(" | ").toStdString();
    dialogue.hide(); // a modal dialog would keep the next from the keys
}

class DialogueRefuse : public DialogueFichier {
public:
    bool ShowSave() override { return false; }
    bool ShowOpen() override { return false; }
    bool ShowDossier() override { return false; }
};

class DialoguesClavier : public ::testing::Test, public BaseTemporaire {
protected:
    // As the program does before it makes any window.
    void SetUp() override { InstalleAccessibilite(); }
    // The main list's rows of the records' database, for Bilan and Records.
    void listeRecords() {
        RemplitBaseRecords(*db);
        liste.resize(1000, 300);
        AjouteColonnesListePrincipale(liste.donnees(), Reglages(), 1000);
        liste.setDb(db);
        liste.setRequete(RequetePrincipale());
    }
    GxGrid liste;
};
} // namespace

TEST_F(DialoguesClavier, OptionsFrameByFrameDownEachColumn) {
    GxCombo bases;
    bases.StringToCbo(QStringLiteral("Base;"));
    bases.setItem(1);
    frmOptions f(OptionsCopies{}, &bases, dossier(), messages);
    // The left column of frames, then the right one, then the buttons; in a
    // frame, line by line, each box named by its label.
    verifieParcours(f, {"liste déroulante Petit (Taille du logiciel)",
                        "texte Chaine préformatée",
                        "liste déroulante  (Liste des champs)",
                        "case Icône de démarrage",
                        "case Echelle",
                        "case Altitude Max",
                        "case Altitude Min",
                        "liste déroulante Aucun (Affichage du plan)",
                        "liste déroulante Couleur 1 (Couleur du trajet)",
                        "bouton Vider le cache",
                        "texte Fixation de l'altitude",
                        "texte Port de la montre",
                        "case Forcage strivon 500",
                        "case Mode debug",
                        "texte Visionneuse KML",
                        "texte Base de données",
                        "bouton Ajouter",
                        "bouton Supprimer",
                        "bouton Sauvegarder la base…",
                        "bouton Restaurer une sauvegarde…",
                        "case Gestion des types",
                        "case Gestion des cadences de pédalage",
                        "case Gestion des fréquences cardiaques",
                        "case Unités nautiques",
                        "liste déroulante Windows XP (Style des boutons)",
                        "liste déroulante Normal (Forme des boutons)",
                        "texte Carte rue",
                        "texte Crédit rue",
                        "texte Carte relief",
                        "texte Crédit relief",
                        "texte Carte satellite",
                        "texte Crédit satellite",
                        "texte Service altitude",
                        "texte Dossier MNT",
                        "bouton Choisir le dossier MNT",
                        "bouton Valider",
                        "bouton Annuler"});
}

TEST_F(DialoguesClavier, ImportAndModifierListsThenFiguresThenCommentAndButtons) {
    references();
    OptionsImport options;
    options.Db = db;
    options.GrilleType = options.GrilleCardio = options.GrillePedalage = true;
    // Each list followed by its own « + », « − » and pencil.
    const QStringList listes{"tableau Sport", "bouton Ajouter", "bouton Supprimer",
                             "bouton Modifier", "tableau Lieu",  "bouton Ajouter",
                             "bouton Supprimer", "bouton Modifier"};
    const QStringList boutons{"bouton Ajouter", "bouton Supprimer", "bouton Modifier",
                              "tableau Type", "bouton Ajouter", "bouton Supprimer",
                              "bouton Modifier", "texte Cad pédal moy", "texte Cad pédal max",
                              "texte Fréq cardiaq moy", "texte Fréq cardiaq max",
                              "texte KCalories", "texte Commentaire"};
    // An outing without a date: its start, right of the comment, above the buttons.
    frmImport f(options, messages);
    f.DemanderDate();
    verifieParcours(f, listes + QStringList{"tableau Sous-lieu"} + boutons +
                           QStringList{"texte Départ", "bouton Valider", "bouton Annuler"});
    // « Modifier »: the sub-place list is named by the chosen place.
    frmImport m(options, messages);
    m.ModifPerf("Vélo", "Lyon", "Parc", "Sortie", "Un commentaire", "140", "160", "600", "80",
                "95");
    verifieParcours(m, listes + QStringList{"tableau Lyon"} + boutons +
                           QStringList{"bouton Valider", "bouton Annuler"});
}

TEST_F(DialoguesClavier, BilanAndRecordsChoicesThenTheirTable) {
    listeRecords();
    DialogueRefuse fichiers;
    frmBilan b(liste.donnees(), false, 1, &fichiers, messages);
    // The view's choice, at the top left, closes the cycle: Tab from the
    // table comes back to it, then the period (the focus starts on the period).
    verifieParcours(b, {"liste déroulante Mois (Période)", "liste déroulante Distance (Mesure)",
                        "case Par sport", "bouton Fermer", "tableau Période",
                        "liste déroulante Bilan (Vue)"});
    frmRecords r(liste.donnees(), db.get(), false, 1, messages);
    verifieParcours(r, {"liste déroulante Toutes les années (Année)", "case Par sport",
                        "bouton Fermer", "tableau Record"});
}

TEST_F(DialoguesClavier, SauvegardesAndNom) {
    SauvegardeBase(*db, "Base", dossier(), QDate(2026, 12, 13));
    frmSauvegardes s("Base", dossier(), 2);
    ASSERT_EQ(s.Chemins.size(), 1);
    verifieParcours(s, {"liste déroulante " + s.cboSauvegardes->Text(), "bouton Restaurer",
                        "bouton Autre fichier…", "bouton Annuler"});
    frmNom n;
    verifieParcours(n, {"texte Nom", "bouton Valider", "bouton Annuler"});
}

// « A propos » and the other messages are Qt's own boxes: their buttons take
// the keys, « Oui » first where the program asks.
TEST_F(DialoguesClavier, MessageBoxesAnswerByKeyboard) {
    MessageBoxes boites;
    QStringList parcoursBoite;
    auto lit = [&](Qt::Key touche) {
        QTimer::singleShot(0, [&, touche] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(boite, nullptr);
            boite->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(boite));
            parcoursBoite = parcours(*boite, Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), touche);
        });
    };
    lit(Qt::Key_Return);
    boites.show(Messages::Icon::Information, QStringLiteral("Logiciel"), "A propos");
    EXPECT_EQ(parcoursBoite, QStringList{"bouton OK"});
    lit(Qt::Key_Space);
    EXPECT_TRUE(boites.ask(Messages::Icon::Question, QStringLiteral("Supprimer ?")));
    EXPECT_EQ(parcoursBoite, (QStringList{"bouton Oui", "bouton Non"}));
}
