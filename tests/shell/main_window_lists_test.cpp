// The lists of the main window after a transfer and a selection: the
// waypoints of a waypoints-only transfer drawn at once, the waypoint list's
// caption, a row selected by the program in view, and the help line of an
// empty database.
#include "browser/gx_grid.h"
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "common/pause.h"
#include "controls/graphics.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "memory_store.h"
#include "shell/frm_options.h"
#include "shell/main_window.h"
#include "support/watch_simulator_process.h"
#include "trackview/gx_trajet.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>

namespace {
struct ListesFenetre : ::testing::Test {
    MemoryStore store;
    MessagesRecorder messages;

    void SetUp() override {
        QFile::remove(CheminDonnees("StrivonListes.db"));
        store.values["BDDSel"] = "Listes";
        store.values["strBDD"] = "Listes;";
    }
    void TearDown() override { QFile::remove(CheminDonnees("StrivonListes.db")); }

    // n stored performances, keys 1 to n in date order; the odd ones have
    // two waypoints.
    static void remplit(frmMain& w, int n) {
        Database& db = *w.Db();
        db.execute("INSERT INTO SPORT VALUES(1,'Vélo')");
        db.execute("INSERT INTO LIEU VALUES(1,'Lyon')");
        for (int i = 1; i <= n; ++i)
            db.execute("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_TEMPS,K_DISTANCE,"
                       "K_VITMOY,K_VITMAX,K_DATE_PERF,K_GPS,K_WAYPOINT) VALUES (?,1,1,600,222,"
                       "1.33,0,?,'4500000,500000,100;4500100,500000,120;',?)",
                       {i, QString("2024-05-%1 08:30:00").arg(i % 28 + 1, 2, 10, QChar('0')),
                        i % 2 ? "4500050,500010,0,,1,Col;4500150,500010,0,,2,;" : ""});
        w.ChargeListe();
    }

    // The row wholly in the rows area of the main list.
    static bool enVue(frmMain& w, int ligne) {
        GxGrid* g = w.GxGrid1;
        const int haut = (ligne - 1) * g->HauteurLigne() - g->DecalageVertical();
        return haut >= 0 && haut + g->HauteurLigne() <= g->HauteurDonnees();
    }
};
} // namespace

TEST_F(ListesFenetre, WaypointsOnlyTransferIsDrawnAtOnce) {
    setPauseScale(0.5);
    WatchSimulatorProcess sim({"--model", "300", "--seed", "3", "--waypoints", "4"});
    store.values["PortStrivon"] = sim.port();
    frmMain w(store, messages);
    w.show();
    w.chkRecevoirWayPoints->setValue(true);
    w.cmdRecevoir_Click();
    setPauseScale(1.0);
    ASSERT_TRUE(messages.empty()) << messages.texts().toStdString();
    ASSERT_EQ(w.tabWPMontre.rows(), 4);
    // On the track view without a click in the GPS list.
    EXPECT_EQ(w.GxTrajet1->tabWP().rows(), 4);
    EXPECT_EQ(w.GxTrajet1->tabWP().value(1, 3), w.tabWPMontre.value(1, 3));
    EXPECT_EQ(w.GxTrajet1->tabGPS().rows(), 0);
}

TEST_F(ListesFenetre, WaypointListCaptionComesBack) {
    frmMain w(store, messages);
    w.show();
    remplit(w, 2);
    w.GxGrid1->setRowSel(1);
    EXPECT_EQ(w.GxGridWP->Columns(1).Caption, "WP carte");
    w.GxGrid1->setRowSel(2); // no waypoint: the list is emptied and hidden
    EXPECT_FALSE(w.GxGridWP->isVisible());
    w.GxGrid1->setRowSel(1);
    ASSERT_TRUE(w.GxGridWP->isVisible());
    EXPECT_EQ(w.GxGridWP->NombreLigne(), 2);
    EXPECT_EQ(w.GxGridWP->Columns(1).Caption, "WP carte");
    EXPECT_EQ(w.GxGridWP->Columns(2).Caption, "Nom");
}

TEST_F(ListesFenetre, ARowSelectedByTheProgramIsInView) {
    {
        // Restored before the window is shown: still in view once it is.
        frmMain w(store, messages);
        remplit(w, 40);
        w.GxGrid1->setRowSel(37);
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.GxGrid1->RowSel(), 37);
        EXPECT_TRUE(enVue(w, 37));
    }
    frmMain w(store, messages);
    w.show();
    ASSERT_EQ(w.GxGrid1->NombreLigne(), 40);
    // As after an import: the list reloaded and the new key selected.
    w.ChargeListe(40);
    ASSERT_EQ(w.GxGrid1->RowSel(), 40);
    EXPECT_TRUE(enVue(w, 40));
    w.GxGrid1->setRowSel(3);
    EXPECT_TRUE(enVue(w, 3));
    w.GxGrid1->setRowSel(25);
    EXPECT_TRUE(enVue(w, 25));
    // A full layout selects the remembered row again; the list made shorter
    // keeps it in view.
    w.RedimFenetre();
    QApplication::processEvents();
    ASSERT_EQ(w.GxGrid1->RowSel(), 25);
    EXPECT_TRUE(enVue(w, 25));
    w.GxGrid1->resize(w.GxGrid1->width(), w.GxGrid1->HauteurMin());
    QApplication::processEvents();
    EXPECT_TRUE(enVue(w, 25));
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

TEST_F(ListesFenetre, AnEmptyDatabaseShowsTheHelpLine) {
    frmMain w(store, messages);
    w.show();
    GxGrid* g = w.GxGrid1;
    ASSERT_EQ(g->NombreLigne(), 0);
    EXPECT_EQ(g->TexteVide(), "Aucune performance : branchez la montre et cliquez « Recevoir », "
                              "ou ouvrez un fichier GPX, KML, TXT ou CSV avec « Ouvrir ».");
    // Drawn in the grey text colour (its edges blended with the white), in
    // the middle of the rows area.
    int grisPlein = 0;
    auto encre = [&] {
        QRect r;
        grisPlein = 0;
        const QImage& s = g->surface();
        for (int y = g->HeaderHeight(); y < g->HeaderHeight() + g->HauteurDonnees(); ++y)
            for (int x = 0; x < g->LargeurVisible(); ++x) {
                const QRgb c = s.pixel(x, y) | 0xff000000u;
                if (c == RGB(255, 255, 255))
                    continue;
                grisPlein += c == kGrisTexte;
                r |= QRect(x, y, 1, 1);
            }
        return r;
    };
    const QRect texte = encre();
    EXPECT_GT(grisPlein, 10);
    ASSERT_FALSE(texte.isEmpty());
    EXPECT_GT(texte.width(), g->LargeurVisible() / 3) << "one line across the list";
    EXPECT_LE(texte.height(), 2 * QFontMetrics(PoliceControles()).height());
    EXPECT_NEAR(texte.center().x(), g->LargeurVisible() / 2, 3);
    EXPECT_NEAR(texte.center().y(), g->HeaderHeight() + g->HauteurDonnees() / 2, 3);

    // Gone with the first performance.
    remplit(w, 1);
    EXPECT_EQ(g->TexteVide(), "");
    encre();
    EXPECT_EQ(grisPlein, 0);
}

TEST_F(ListesFenetre, DeletingTheShownPerformanceClearsTheView) {
    frmMain w(store, messages);
    w.show();
    remplit(w, 2);
    w.GxGrid1->setRowSel(1);
    ASSERT_EQ(w.GxTrajet1->tabGPS().rows(), 2);
    ASSERT_FALSE(w.fraDetails->Text().isEmpty());
    w.fraCommentaire->setText("Sortie du matin");
    messages.answerNext(true);
    w.GxGrid1->Supprimer();
    ASSERT_EQ(w.GxGrid1->NombreLigne(), 1);
    EXPECT_EQ(w.GxTrajet1->tabGPS().rows(), 0);
    EXPECT_EQ(w.GxTrajet1->tabWP().rows(), 0);
    EXPECT_TRUE(w.fraDetails->Text().isEmpty());
    EXPECT_TRUE(w.fraCommentaire->Text().isEmpty());
}

TEST_F(ListesFenetre, AnotherBackgroundInOptionsIsDrawnAtOnce) {
    frmMain w(store, messages);
    w.show();
    remplit(w, 1);
    w.GxGrid1->setRowSel(1);
    ASSERT_EQ(w.GxTrajet1->TrajetPlan, FondCarte::Aucun);
    w.MontreDialogueOptions = [](frmOptions& f) {
        f.cboTrajetPlan->setItem(3); // "Rue (cache)"
        f.Valider();
    };
    w.cmdOptions_Click();
    EXPECT_EQ(w.GxTrajet1->TrajetPlan, FondCarte::Rue);
    EXPECT_EQ(w.GxTrajet1->tabGPS().rows(), 2);
}

// Deleting every waypoint of an outing deletes several rows of the waypoint
// list at once: the base is copied into sauvegardes/ first, after the yes.
TEST_F(ListesFenetre, DeletingEveryWaypointCopiesTheBaseFirst) {
    frmMain w(store, messages);
    w.show();
    remplit(w, 1);
    w.AttendVerificationBase(); // the day's copy, made at open
    w.GxGrid1->setRowSel(1);
    const QDir sauvegardes(CheminDonnees("sauvegardes"));
    const auto copies = [&] {
        return sauvegardes.entryList({"StrivonListes-*.db"}, QDir::Files).size();
    };
    const qsizetype avant = copies();
    QAction* tous = w.mnuWP->actions().constLast();
    ASSERT_EQ(tous->text(), "Supprimer les WayPoints de la performance sélectionnée");
    messages.answerNext(false);
    tous->trigger();
    EXPECT_EQ(copies(), avant);
    tous->trigger();
    EXPECT_EQ(copies(), avant + 1);
    EXPECT_EQ(w.GxGridWP->NombreLigne(), 0);
    QDir(CheminDonnees("sauvegardes")).removeRecursively();
}
