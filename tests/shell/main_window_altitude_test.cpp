// "Conv. Alt" on a stored performance, against the loopback elevation server.
#include "browser/gx_grid.h"
#include "common/messages_recorder.h"
#include "common/track_measures.h"
#include "controls/gx_attente.h"
#include "controls/gx_button.h"
#include "controls/gx_frame.h"
#include "controls/gx_status_bar.h"
#include "database/performance_store.h"
#include "database/track_text.h"
#include "memory_store.h"
#include "online/altitude.h"
#include "shell/main_window.h"
#include "tools/http_test_server/serveur_http_test.h"
#include "trackview/gx_trajet.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// Each test gets a loopback elevation server, a settings store, a message recorder, a window on
// the base "Altitudes", and in cle the key of one performance stored by SetUp.
struct ConvAlt : ::testing::Test {
    ServeurHttpTest serveur;
    MemoryStore store;
    MessagesRecorder messages;
    std::unique_ptr<frmMain> w;
    // Stays 0 until SetUp stores the performance; a key of 0 on the window is refused as "no
    // performance chosen" (case 1 of OnlyAStoredPerformanceFromTheMainList).
    int64_t cle = 0;

    void SetUp() override {
        // Points the window at the base "Altitudes"; strBDD lists the bases, each followed by ';',
        // and BDDSel picks the one to open.
        store.values["BDDSel"] = "Altitudes";
        store.values["strBDD"] = "Altitudes;";
        w = std::make_unique<frmMain>(store, messages);
        ASSERT_TRUE(w->Db());
        // The window fills {locations} with the points. On "/json" the test server answers 100 ×
        // latitude + longitude: for 45.1 N 5 E that is 4510 + 5 = 4515 m.
        w->reglages().ServiceAltitude = serveur.base() + "/json?locations={locations}";
        Performance p;
        p.DatePerf = QDateTime(QDate(2013, 6, 1), QTime(9, 0, 0));
        // Each array is latitude, longitude and altitude, with degrees times 100000: 4500000 is 45
        // N and 500000 is 5 E. The altitudes 10, 20 and 30 m are far from the server's figures, so
        // a correction changes every point.
        for (const auto& r : {std::array<int32_t, 3>{4500000, 500000, 10},
                              std::array<int32_t, 3>{4510000, 500000, 20},
                              std::array<int32_t, 3>{4505000, 500000, 30}}) {
            // addRow returns the new row's index, and the table counts rows and columns from 1,
            // hence c + 1.
            const int i = p.tabGPS.addRow();
            for (int c = 0; c < 3; ++c)
                p.tabGPS.setValue(c + 1, i, r[size_t(c)]);
        }
        // NbPoints is set by hand to match the three rows added above.
        p.NbPoints = 3;
        // Stores the performance with an empty Qualification; a key above 0 means the insert
        // worked.
        cle = ImportBDD(*w->Db(), p, Qualification{}, messages);
        ASSERT_GT(cle, 0);
        // A fresh recorder, so each test counts only the messages its own steps raise.
        messages = MessagesRecorder();
        // As the main list does when its row is chosen.
        w->PerfCourante = p;
        w->PerfCourante.Primaire = int32_t(cle);
        w->PerfDepuisListe = true;
    }
    // The stored K_GPS text of the performance; tests compare it before and after a step to prove
    // that nothing was written.
    QString texteStocke() {
        return w->Db()
            ->scalar("SELECT K_GPS FROM STRIVON WHERE K_PRIMAIRE = ?", {qlonglong(cle)})
            .toString();
    }
    // The file that keeps the original altitudes for this key, placed by the base's path. It
    // exists only after a correction that changed points.
    QString fichierGarde() const { return FichierAltitudesOrigine(w->Db()->path(), int32_t(cle)); }
    // Shows the performance in the main list (it needs a sport and a place)
    // and chooses its row; returns the row.
    int choisitDansLaListe() {
        // OR IGNORE lets these rows already exist without failing the step.
        w->Db()->execute("INSERT OR IGNORE INTO SPORT VALUES(1,'Vélo')");
        w->Db()->execute("INSERT OR IGNORE INTO LIEU VALUES(1,'Lyon')");
        w->Db()->execute("UPDATE STRIVON SET K_KEY_SPORT=1, K_KEY_LIEU=1 WHERE K_PRIMAIRE=?",
                         {qlonglong(cle)});
        w->show();
        // Loads the list and selects the row of this key; column 0 of each row holds the key.
        w->ChargeListe(int(cle));
        const int ligne = w->GxGrid1->RowSel();
        EXPECT_GE(ligne, 1);
        EXPECT_EQ(w->GxGrid1->Rows(ligne).Texte(0), QString::number(cle));
        // Does what choosing the row does, so PerfCourante is read back from the base.
        w->GxGrid_RowColChange(ligne);
        return ligne;
    }
    // What the window shows of the track is what choosing its row again shows.
    void verifieFiguresAffichees(const char* quand) {
        SCOPED_TRACE(quand);
        // The expected figures come from the stored text, worked out the same way as when the row
        // is chosen: distances first, then the climb and descent totals.
        Performance attendu;
        attendu.tabGPS = LireTexteGPS(texteStocke());
        CalculDistances(attendu.tabGPS);
        CalculCumuls(attendu);
        const int n = attendu.tabGPS.rows();
        ASSERT_EQ(w->PerfCourante.tabGPS.rows(), n);
        // Column 4 at the last point must pass 10000. The track goes from 45.0 N to 45.1 N and
        // back to 45.05 N, so a zero column would show.
        EXPECT_GT(attendu.tabGPS.value(4, n), 10000);
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(w->PerfCourante.tabGPS.value(3, i), attendu.tabGPS.value(3, i));
            EXPECT_EQ(w->PerfCourante.tabGPS.value(4, i), attendu.tabGPS.value(4, i)) << i;
            EXPECT_EQ(w->GxTrajet1->tabGPS().value(4, i), attendu.tabGPS.value(4, i)) << i;
        }
        EXPECT_TRUE(w->fraDetails->Text().endsWith(QStringLiteral("Cumul : (+) %1 m (-) %2 m")
                                                       .arg(attendu.CumulPlus)
                                                       .arg(attendu.CumulMoins)))
            << w->fraDetails->Text().toStdString();
        // The pointer over the last point of the profile (one column a point).
        const QRect za = w->GxTrajet1->zoneProfil();
        ASSERT_GT(za.width(), n);
        const QPointF pos(za.left() + n, za.top() + 10);
        // A move with no button pressed, as a hover. sendEvent delivers it at once, so the status
        // bar can be checked on the next line.
        QMouseEvent ev(QEvent::MouseMove, pos, w->GxTrajet1->mapToGlobal(pos), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->GxTrajet1, &ev);
        // Panel 5 shows the column-4 value of the point under the pointer, in metres.
        EXPECT_EQ(w->GxStatusBar1->PanelText(5),
                  QString::number(attendu.tabGPS.value(4, n)) + QStringLiteral(" m"));
    }
};
} // namespace

// A "yes" answer to the preview question stores the correction, and the restore brings back the
// exact stored text.
TEST_F(ConvAlt, CorrectsPreviewsStoresAndRestores) {
    const QString avant = texteStocke();
    messages.answerNext(true);
    w->cmdConvAlt_Click();
    // The only message is the preview question; the maximum goes from 30 m to 4515 m.
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_EQ(messages.last().icon, Messages::Icon::Question);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Altitude max : 30 → 4515 m")))
        << messages.last().text.toStdString();
    // 45 N 5 E: 4505 m; 45.1 N: 4515 m (the server's 100 x lat + lng).
    EXPECT_EQ(w->PerfCourante.tabGPS.value(3, 1), 4505);
    EXPECT_EQ(w->PerfCourante.tabGPS.value(3, 2), 4515);
    const GpsTable stocke = LireTexteGPS(texteStocke());
    EXPECT_EQ(stocke.value(3, 2), 4515);
    // Both checks prove that the busy state ended: commands are enabled again and the waiting
    // panel is hidden.
    EXPECT_TRUE(w->cmdOuvrir->isEnabled()) << "busy state left";
    EXPECT_FALSE(w->GxAttente1->isVisible());

    ASSERT_TRUE(w->RetablirAltitudesOrigine());
    EXPECT_EQ(texteStocke(), avant);
    EXPECT_EQ(w->PerfCourante.tabGPS.value(3, 2), 20);
}

// A "no" to the preview stores nothing. The "/500" path makes the server fail, and the warning's
// code carries the HTTP status in brackets.
TEST_F(ConvAlt, NoStoresNothingAndAFaultLeavesEverythingAsItWas) {
    const QString avant = texteStocke();
    messages.answerNext(false);
    w->cmdConvAlt_Click();
    EXPECT_EQ(texteStocke(), avant);
    EXPECT_EQ(w->PerfCourante.tabGPS.value(3, 2), 20);

    messages = MessagesRecorder();
    w->reglages().ServiceAltitude = serveur.base() + "/500?l={locations}";
    w->cmdConvAlt_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    EXPECT_TRUE(messages.last().text.startsWith("ERR-003.011(500):"));
    EXPECT_EQ(texteStocke(), avant);
    EXPECT_EQ(w->PerfCourante.tabGPS.value(3, 2), 20);
    EXPECT_TRUE(w->cmdOuvrir->isEnabled()) << "busy state left";
    EXPECT_FALSE(w->GxAttente1->isVisible());
}

// Case 0 is not from the main list, case 1 has key 0, and case 2 has key 999, which has no row.
// Only case 2 reaches the server; its update then touches no row, and the warning names the key.
TEST_F(ConvAlt, OnlyAStoredPerformanceFromTheMainList) {
    for (int cas = 0; cas < 3; ++cas) {
        SCOPED_TRACE(cas);
        messages = MessagesRecorder();
        w->PerfDepuisListe = cas != 0;
        w->PerfCourante.Primaire = cas == 1 ? 0 : (cas == 2 ? 999 : int32_t(cle));
        // Any question is answered "yes", so case 2 gets past the preview to the update.
        messages.setDefaultAnswer(true);
        w->cmdConvAlt_Click();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
        if (cas < 2)
            EXPECT_EQ(messages.last().text, "ERR-001.020 Il faut choisir une performance");
        else // a key with no row: nothing updated is a failure
            EXPECT_TRUE(messages.last().text.contains("999"));
        // The request count adds up across the loop, which is why it is 0 for the first two cases
        // and 1 for the third.
        EXPECT_EQ(serveur.requetes(), cas == 2 ? 1 : 0);
    }
}

// "/bloque" holds the request. The timers fire only because the first click keeps the event loop
// turning while it waits: at 150 ms a second click comes, and at 300 ms the stop is asked.
TEST_F(ConvAlt, ASecondClickWhileRunningIsIgnoredAndStopStoresNothing) {
    const QString avant = texteStocke();
    w->reglages().ServiceAltitude = serveur.base() + "/bloque?l={locations}";
    bool secondClic = false;
    QTimer::singleShot(150, [&] {
        // While running, "Conv. Alt" stays enabled, so it can be clicked to stop, but "Ouvrir" is
        // disabled.
        EXPECT_TRUE(w->cmdConvAlt->isEnabled());
        EXPECT_FALSE(w->cmdOuvrir->isEnabled()) << "busy while running";
        w->cmdConvAlt_Click();
        secondClic = true;
    });
    QTimer::singleShot(300, [&] { w->GxAttente1->setStopAsked(true); });
    w->cmdConvAlt_Click();
    EXPECT_TRUE(secondClic);
    // Still a single request: the second click started none.
    EXPECT_EQ(serveur.requetes(), 1);
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_EQ(texteStocke(), avant);
    EXPECT_TRUE(w->cmdOuvrir->isEnabled());
    EXPECT_FALSE(w->GxAttente1->isVisible());
}

// The menu's state is set when it opens, so closing it at once still lets the test read whether
// "Rétablir" is visible and enabled.
TEST_F(ConvAlt, MainListMenuRestoresOnlyWhenAnOriginalIsKept) {
    const int ligne = choisitDansLaListe();
    ASSERT_GE(ligne, 1);
    ASSERT_EQ(w->GxGrid1->Rows(ligne).Texte(0), QString::number(cle));
    const QString avant = texteStocke();

    // A right click on column 2 of the performance's row opens the pop-up menu.
    emit w->GxGrid1->MouseRight(2, ligne);
    w->mnuPopup->close();
    EXPECT_TRUE(w->mnuRetablirAlt->isVisible());
    EXPECT_FALSE(w->mnuRetablirAlt->isEnabled()) << "nothing kept yet";

    messages.answerNext(true);
    w->cmdConvAlt_Click();
    ASSERT_NE(texteStocke(), avant);
    EXPECT_EQ(w->PerfCourante.tabGPS.value(3, 2), 4515);
    emit w->GxGrid1->MouseRight(2, ligne);
    w->mnuPopup->close();
    ASSERT_TRUE(w->mnuRetablirAlt->isEnabled());

    messages = MessagesRecorder();
    // The restore raises no message, brings back the stored text, and leaves nothing kept, so the
    // item is disabled again at the end.
    w->mnuRetablirAlt->trigger();
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_EQ(texteStocke(), avant);
    EXPECT_EQ(w->PerfCourante.tabGPS.value(3, 2), 20);
    // The list's row still gives the stored performance.
    w->GxGrid_RowColChange(ligne);
    EXPECT_EQ(w->PerfCourante.tabGPS.value(3, 2), 20);
    emit w->GxGrid1->MouseRight(2, ligne);
    w->mnuPopup->close();
    EXPECT_FALSE(w->mnuRetablirAlt->isEnabled());
}

// After a correction and after a restore, the window's figures, route, details and status bar must
// equal what choosing the row again would show.
TEST_F(ConvAlt, ShownFiguresFollowACorrectionAndARestoreAtOnce) {
    choisitDansLaListe();
    const QString avant = texteStocke();
    // 10, 20, 30 m become 4505, 4515, 4510 m: the climb changes.
    messages.answerNext(true);
    w->cmdConvAlt_Click();
    // If nothing was stored, the recorded messages show why.
    ASSERT_NE(texteStocke(), avant) << messages.texts().toStdString();
    verifieFiguresAffichees("after the correction");
    EXPECT_TRUE(messages.texts().contains(QStringLiteral("Cumul (+) : 20 → 5 m")))
        << messages.texts().toStdString();

    w->mnuRetablirAlt->trigger();
    ASSERT_EQ(texteStocke(), avant);
    verifieFiguresAffichees("after the restore");
}

// Deleting the row from the main list asks once for confirmation and also removes the file of kept
// altitudes.
TEST_F(ConvAlt, TheMainListsDeleteButtonTakesTheKeptOriginalAlong) {
    const int ligne = choisitDansLaListe();
    messages.answerNext(true);
    w->cmdConvAlt_Click();
    ASSERT_TRUE(QFile::exists(fichierGarde()));
    ASSERT_EQ(w->GxGrid1->RowSel(), ligne);
    messages = MessagesRecorder();
    messages.answerNext(true); // "Etes-vous sûr de vouloir supprimer cet enregistrement ?"
    QTest::mouseClick(w->GxGrid1->cmdSuppression(), Qt::LeftButton);
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_TRUE(w->Db()
                    ->query("SELECT K_PRIMAIRE FROM STRIVON WHERE K_PRIMAIRE = ?", {qlonglong(cle)})
                    .eof());
    EXPECT_FALSE(QFile::exists(fichierGarde()));
}

// No question is asked here: the only message is an Information that counts the three unknown
// points.
TEST_F(ConvAlt, ACorrectionThatChangesNoPointStoresAndKeepsNothing) {
    const QString avant = texteStocke();
    // South of the equator the server has no elevation: nothing changes.
    for (int i = 1; i <= 3; ++i)
        w->PerfCourante.tabGPS.setValue(1, i, -4500000 - i);
    w->cmdConvAlt_Click();
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_EQ(messages.last().icon, Messages::Icon::Information);
    EXPECT_TRUE(messages.last().text.contains(
        QStringLiteral("Points sans altitude connue (inchangés) : 3")));
    EXPECT_TRUE(messages.last().text.endsWith(MessageAucuneAltitudeChangee()));
    EXPECT_EQ(texteStocke(), avant);
    EXPECT_FALSE(QFile::exists(fichierGarde()));
}

// Not a fixture. Two of the three map and elevation settings have a scheme other than http or
// https, so the constructor warns once for each of them, and the http one passes.
TEST(ConvAltSources, AnElevationServiceThatIsNotHttpIsRefusedAtStart) {
    MemoryStore store;
    MessagesRecorder messages;
    store.values["ServiceAltitude"] = "file:///srv/altitudes?l={locations}";
    store.values["CarteRelief"] = "ftp://tuiles.example/{z}/{x}/{y}.png";
    store.values["CarteRue"] = "http://127.0.0.1:9/{z}/{x}/{y}.png";
    frmMain w(store, messages);
    ASSERT_EQ(messages.count(), 2) << messages.texts().toStdString();
    EXPECT_EQ(messages.entries().at(0).icon, Messages::Icon::Warning);
    EXPECT_TRUE(messages.texts().contains(QStringLiteral(
        "Réglage ServiceAltitude refusé (« file:///srv/altitudes?l={locations} ») : elle doit "
        "commencer par http:// ou https://")))
        << messages.texts().toStdString();
    EXPECT_TRUE(messages.texts().contains(QStringLiteral("Réglage CarteRelief refusé")));
    // Turned off for the run, but the user's texts are kept to be mended,
    // and "Conv. Alt" says why it cannot run.
    EXPECT_EQ(w.reglages().ServiceAltitude, "file:///srv/altitudes?l={locations}");
    EXPECT_EQ(w.reglages().CarteRelief, "ftp://tuiles.example/{z}/{x}/{y}.png");
    EXPECT_EQ(w.reglages().CarteRue, "http://127.0.0.1:9/{z}/{x}/{y}.png");
    // The kept setting is still refused when the elevation source is checked, and the reason names
    // the allowed schemes.
    QString erreur;
    EXPECT_FALSE(SourceAltitudeReglee(w.reglages().DossierMNT, w.reglages().ServiceAltitude,
                                      erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("http:// ou https://"))) << erreur.toStdString();
}
