// The main window's dialogs end to end: "Importer" from the GPS list,
// "Modifier" on the main list, "Options", and the GPS list's marks of the
// performances already stored — on a real database file in the data folder,
// the dialogs driven by scripts.
#include "browser/gx_grid.h"
#include "common/data_folder.h"
#include "common/date_time.h"
#include "common/messages_recorder.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "database/performance_store.h"
#include "memory_store.h"
#include "shell/frm_import.h"
#include "shell/frm_options.h"
#include "shell/main_window.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
Performance performanceDuJour(int jour) {
    Performance p;
    p.DatePerf = DateHeure(2012, 5, jour, 8, 3, 9);
    p.Temps = 11856;
    p.Distance = 10000;
    p.VitMoy = Currency::fromRaw(303600);
    p.VitMax = Currency::fromInt(2100);
    p.KCal = 500;
    p.FCMax = 171;
    for (int k = 0; k < 2; ++k) {
        const int i = p.tabGPS.addRow();
        p.tabGPS.setValue(1, i, 4512345 + 100 * k);
        p.tabGPS.setValue(2, i, 550000);
        p.tabGPS.setValue(3, i, 210);
    }
    p.NbPoints = p.tabGPS.rows();
    return p;
}

bool choisit(GxGrid* g, const QString& nom, int colonne = 1) {
    for (int i = 1; i <= g->NombreLigne(); ++i)
        if (g->Rows(i).Texte(colonne) == nom) {
            g->setRowSel(i);
            return true;
        }
    return false;
}

struct WindowDialogs : ::testing::Test {
    MemoryStore store;
    MessagesRecorder messages;
    std::unique_ptr<frmMain> w;

    void SetUp() override {
        QFile::remove(CheminDonnees("StrivonDialogues.db"));
        store.values["BDDSel"] = "Dialogues";
        store.values["strBDD"] = "Base;Dialogues;";
        w = std::make_unique<frmMain>(store, messages);
        ASSERT_TRUE(w->Db());
        w->Db()->execute("INSERT INTO SPORT VALUES(1,'Vélo'),(2,'Course')");
        w->Db()->execute("INSERT INTO LIEU VALUES(1,'Lyon'),(2,'L''Isle')");
        w->Db()->execute("INSERT INTO TYPE VALUES(1,'Sortie',255)");
        w->ChargeListe();
    }
    void TearDown() override {
        w.reset();
        QFile::remove(CheminDonnees("StrivonDialogues.db"));
    }
    QVariant valeur(const QString& sql) { return w->Db()->scalar(sql); }
    // The GPS list's colour cell of the performance number n (from 1).
    QString marque(int n) {
        for (int i = 1; i <= w->GxGridGPS->NombreLigne(); ++i)
            if (w->GxGridGPS->Rows(i).Texte(0) == QString::number(n))
                return w->GxGridGPS->Rows(i).Texte(2);
        return "absent";
    }
    static QString gris() { return QString::number(frmMain::kCouleurDejaPresente); }
};
} // namespace

TEST_F(WindowDialogs, ImporterStoresTheChosenRowSelectsItAndMarksIt) {
    w->tabPerf = {performanceDuJour(7), performanceDuJour(8), performanceDuJour(9)};
    w->AddGridGPS(w->tabPerf);
    EXPECT_EQ(marque(1), "0");
    EXPECT_EQ(marque(2), "0");
    // The second performance of the transfer.
    ASSERT_TRUE(choisit(w->GxGridGPS, "2", 0));
    int montre = 0;
    w->MontreDialogueImport = [&](frmImport& f) {
        ++montre;
        EXPECT_TRUE(choisit(f.GxGridSport(), "Course"));
        EXPECT_TRUE(choisit(f.GxGridLieu(), "L'Isle"));
        f.fraCommentaire()->setText("Le tour du lac");
        EXPECT_TRUE(f.Valider());
    };
    w->cmdImporter_Click();
    ASSERT_EQ(montre, 1);
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_EQ(messages.last().text, "Importation réussie");
    EXPECT_EQ(valeur("SELECT COUNT(*) FROM STRIVON").toInt(), 1);
    EXPECT_EQ(valeur("SELECT K_DATE_PERF FROM STRIVON").toString(), "2012-05-08 08:03:09");
    const int cle = valeur("SELECT K_PRIMAIRE FROM STRIVON").toInt();
    // The new row is listed and selected, with its sport and place.
    ASSERT_EQ(w->GxGrid1->NombreLigne(), 1);
    ASSERT_EQ(w->GxGrid1->RowSel(), 1);
    EXPECT_EQ(w->GxGrid1->Rows(1).Texte(0), QString::number(cle));
    EXPECT_EQ(w->GxGrid1->Rows(1).Texte(1), "Course");
    EXPECT_EQ(w->GxGrid1->Rows(1).Texte(2), "L'Isle");
    EXPECT_EQ(w->fraCommentaire->Text(), "Le tour du lac");
    // Only the stored one is greyed in the GPS list.
    EXPECT_EQ(marque(1), "0");
    EXPECT_EQ(marque(2), gris());
    EXPECT_EQ(marque(3), "0");

    // Importing it again is refused before the dialog; "Annuler" on another
    // stores nothing.
    w->cmdImporter_Click();
    EXPECT_EQ(montre, 1);
    EXPECT_EQ(messages.last().text, "ERR-001.052 Cet enregistrement est déjà présent dans la base");
    ASSERT_TRUE(choisit(w->GxGridGPS, "3", 0));
    w->MontreDialogueImport = [&](frmImport& f) {
        ++montre;
        f.Annuler();
    };
    w->cmdImporter_Click();
    EXPECT_EQ(montre, 2);
    EXPECT_EQ(valeur("SELECT COUNT(*) FROM STRIVON").toInt(), 1);

    // The last row of the list is importable too (the list numbers from 1).
    ASSERT_TRUE(choisit(w->GxGridGPS, "3", 0));
    w->MontreDialogueImport = [&](frmImport& f) {
        choisit(f.GxGridSport(), "Vélo");
        choisit(f.GxGridLieu(), "Lyon");
        f.Valider();
    };
    w->cmdImporter_Click();
    EXPECT_EQ(valeur("SELECT COUNT(*) FROM STRIVON WHERE K_DATE_PERF = '2012-05-09 08:03:09'")
                  .toInt(),
              1);
    EXPECT_EQ(marque(3), gris());
    EXPECT_EQ(valeur("PRAGMA integrity_check").toString(), "ok");

    // A picture of the window after the imports, for a look by eye
    // (STRIVON_SHOTS=folder).
    const QString dossier = qEnvironmentVariable("STRIVON_SHOTS");
    if (!dossier.isEmpty()) {
        w->show();
        ASSERT_TRUE(choisit(w->GxGridGPS, "1", 0));
        w->grab().save(dossier + "/main_window_apres_import.png");
    }
}

TEST_F(WindowDialogs, MarksFollowTheListAndTheOpenDatabase) {
    const Performance p = performanceDuJour(7);
    Qualification q;
    q.KeySport = 1;
    q.KeyLieu = 1;
    ASSERT_GT(ImportBDD(*w->Db(), p, q, messages), 0);
    w->tabPerf = {performanceDuJour(6), p};
    w->AddGridGPS(w->tabPerf); // as a transfer or "Ouvrir" fills it
    EXPECT_EQ(marque(1), "0");
    EXPECT_EQ(marque(2), gris());
    // Drawn: the new one's date in black, the stored one's in grey.
    w->show();
    const QImage vue = w->GxGridGPS->grab().toImage();
    auto plusSombre = [&](int ligne) {
        const int h = w->GxGridGPS->HauteurLigne();
        const int haut = w->GxGridGPS->HeaderHeight() + (ligne - 1) * h;
        int min = 255;
        for (int y = haut + 2; y < haut + h - 1; ++y)
            for (int x = 2; x < vue.width() - 20; ++x)
                min = std::min(min, qGray(vue.pixel(x, y)));
        return min;
    };
    ASSERT_EQ(w->GxGridGPS->Rows(1).Texte(0), "1");
    EXPECT_LT(plusSombre(1), 60);
    EXPECT_GT(plusSombre(2), 110);
    EXPECT_LT(plusSombre(2), 200) << "the date is drawn";
    // Another database holds neither.
    w->cboBDD->setText("Base");
    w->OuvreBase("Base");
    w->MarqueDejaPresentes();
    EXPECT_EQ(marque(2), "0");
}

TEST_F(WindowDialogs, ModifierChangesTheStoredRowAndItsListRow) {
    Qualification q;
    q.KeySport = 1;
    q.KeyLieu = 1;
    q.KeyType = 1;
    q.Commentaire = "Avant";
    q.FCMoy = "140";
    q.KCal = "500";
    const int64_t cle = ImportBDD(*w->Db(), performanceDuJour(7), q, messages);
    ASSERT_GT(cle, 0);
    messages.clear();
    w->ChargeListe(int(cle));
    ASSERT_EQ(w->GxGrid1->RowSel(), 1);
    w->MontreDialogueImport = [&](frmImport& f) {
        // Preset from the row.
        EXPECT_EQ(f.GxGridSport()->Rows(f.GxGridSport()->RowSel()).Texte(1), "Vélo");
        EXPECT_EQ(f.fraCommentaire()->Text(), "Avant");
        EXPECT_EQ(f.txtFCMoy()->text(), "140");
        EXPECT_EQ(f.txtKCal()->text(), "500");
        choisit(f.GxGridSport(), "Course");
        f.fraCommentaire()->setText("Après");
        f.txtFCMoy()->setText("");
        EXPECT_TRUE(f.Valider());
    };
    w->ModifPerf();
    ASSERT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_EQ(valeur("SELECT K_KEY_SPORT FROM STRIVON").toInt(), 2);
    EXPECT_TRUE(valeur("SELECT K_FCMOY FROM STRIVON").isNull());
    EXPECT_EQ(w->GxGrid1->Rows(1).Texte(1), "Course");
    EXPECT_EQ(w->GxGrid1->Rows(1).Texte(11), "Après");
    EXPECT_EQ(w->fraCommentaire->Text(), "Après");

    // The grid's modify button asks the window; "Annuler" changes nothing.
    int montre = 0;
    w->MontreDialogueImport = [&](frmImport& f) {
        ++montre;
        f.Annuler();
    };
    EXPECT_TRUE(w->GxGrid1->ModSup());
    w->GxGrid1->Modifier();
    EXPECT_EQ(montre, 1);
    EXPECT_FALSE(w->GxGrid1->ModeEdition());
    EXPECT_EQ(valeur("SELECT K_KEY_SPORT FROM STRIVON").toInt(), 2);
}

TEST_F(WindowDialogs, OptionsAreAppliedToTheWindow) {
    w->reglages().DimLogiciel = 1;
    w->RedimFenetre();
    const QSize avant = w->size();
    auto typeVisible = [&] {
        for (int c = 0; c < w->GxGrid1->NombreColonne(); ++c)
            if (w->GxGrid1->Columns(c).Caption == "Type")
                return w->GxGrid1->Columns(c).Visible;
        return false;
    };
    const bool typeAvant = typeVisible();
    ASSERT_EQ(typeAvant, w->reglages().GrilleType);
    w->MontreDialogueOptions = [&](frmOptions& f) {
        f.cboDimension->setItem(3);
        f.cboButtonForm->setItem(2);
        f.chkGrilleType->setValue(!typeAvant);
        EXPECT_TRUE(f.Valider()) << messages.texts().toStdString();
    };
    w->cmdOptions_Click();
    EXPECT_EQ(w->reglages().DimLogiciel, 3);
    // The test screen is smaller than the preset: the layout says so and
    // keeps the size that fits.
    EXPECT_TRUE(messages.texts().contains("Dimension du logiciel supérieur"))
        << messages.texts().toStdString();
    EXPECT_EQ(w->size(), avant);
    EXPECT_EQ(w->reglages().ButtonForm, 2);
    EXPECT_EQ(w->cmdOuvrir->ButtonForm(), 2);
    EXPECT_EQ(w->reglages().GrilleType, !typeAvant);
    EXPECT_EQ(typeVisible(), !typeAvant);

    // A grid option alone rebuilds the list's columns too.
    w->MontreDialogueOptions = [&](frmOptions& f) {
        f.chkGrilleType->setValue(typeAvant);
        f.Valider();
    };
    const QSize apres = w->size();
    w->cmdOptions_Click();
    EXPECT_EQ(typeVisible(), typeAvant);
    EXPECT_EQ(w->size(), apres);

    // "Annuler" applies nothing.
    w->MontreDialogueOptions = [&](frmOptions& f) {
        f.cboButtonForm->setItem(1);
        f.Annuler();
    };
    w->cmdOptions_Click();
    EXPECT_EQ(w->reglages().ButtonForm, 2);
}
