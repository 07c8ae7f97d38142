// « Carte de la liste » over the rows of a main list loaded from a real
// database: every track drawn, fitted, in its type's colour; the pointer's
// status line, a click that selects the outing, a double click that closes;
// the wheel and a drag moving the view and drawing only the tracks that
// cross it; the main list's menu item; pictures at presets 1 and 5.
#include "browser/gx_grid.h"
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "common/settings.h"
#include "controls/gx_button.h"
#include "controls/gx_combo.h"
#include "controls/gx_status_bar.h"
#include "database/gestion_db.h"
#include "database/main_list.h"
#include "listing/main_list_columns.h"
#include "memory_store.h"
#include "online/source_tuiles.h"
#include "shell/frm_carte_liste.h"
#include "shell/main_window.h"
#include "tools/http_test_server/serveur_http_test.h"
#include "trackview/gx_carte_liste.h"
#include "trackview/tile_cache.h"
#include "trackview/vue_carte.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {
QString traceDeLaCarte(int lat0, int lon0, int lat1, int lon1) {
    QString t;
    for (int i = 0; i < 200; ++i)
        t += QStringLiteral("%1,%2,100;")
                 .arg(lat0 + (lat1 - lat0) * i / 199)
                 .arg(lon0 + (lon1 - lon0) * i / 199);
    return t;
}

// Five outings about Lyon: 1 a ride (« Route », green) west to east along
// 45.70 N, 2 a run (« Trail », blue) north to south along 4.85 E, 3 a ride
// without a type along 45.68 N, 4 a swim without a track, 5 a run with a
// damaged one.
void remplitCarte(Database& db) {
    db.execute("INSERT INTO SPORT VALUES(1,'Vélo'),(2,'Course'),(3,'Natation')");
    db.execute("INSERT INTO LIEU VALUES(1,'Lyon')");
    db.execute("INSERT INTO TYPE VALUES(1,'Route',65280),(2,'Trail',16711680)");
    const QString sql = "INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_KEY_TYPE,"
                        "K_TEMPS,K_DISTANCE,K_DATE_PERF,K_GPS) VALUES (?,?,1,?,?,?,?,?)";
    const QVariant nul;
    db.execute(sql, {1, 1, 1, 36000, 30000, "2024-05-01 08:00:00",
                     traceDeLaCarte(4570000, 480000, 4570000, 490000)});
    db.execute(sql, {2, 2, 2, 18000, 10000, "2024-05-02 08:00:00",
                     traceDeLaCarte(4575000, 485000, 4565000, 485000)});
    db.execute(sql, {3, 1, nul, 30000, 20000, "2024-05-03 08:00:00",
                     traceDeLaCarte(4568000, 481000, 4568000, 489000)});
    db.execute(sql, {4, 3, nul, 9000, 1500, "2024-05-04 08:00:00", nul});
    db.execute(sql, {5, 2, nul, 9000, 1500, "2024-05-05 08:00:00", "1,x;"});
}

// The map's pixel of a place, in the view it shows now.
QPoint pixelDeCarte(const GxCarteListe& c, int lat, int lon) {
    const Projection p = CalculeProjection(c.vue(), c.width(), c.height());
    return PixelExact(p, lat, lon).toPoint();
}

class CarteListeDialogue : public ::testing::Test {
protected:
    void SetUp() override {
        db = GestionDB("Base", dossier.path(), messages, progress);
        ASSERT_TRUE(db);
        remplitCarte(*db);
        liste.resize(1000, 300);
        AjouteColonnesListePrincipale(liste.donnees(), Reglages(), 1000);
        liste.setDb(db);
        liste.setRequete(RequetePrincipale());
        ASSERT_EQ(liste.NombreLigne(), 5);
        owner.resize(772, 576);
        reglages.TrajetMap = 1;
        reglages.TrajetCol = 1; // red
    }
    static void souris(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton b,
                       Qt::MouseButtons boutons) {
        QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), b, boutons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void clic(QWidget* w, QPoint pos) {
        souris(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
        souris(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    }
    static void molette(QWidget* w, QPoint pos, int crans) {
        QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, 120 * crans),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
    QTemporaryDir dossier;
    MessagesRecorder messages;
    ProgressRecorder progress;
    DatabasePtr db;
    GxGrid liste;
    QWidget owner;
    Reglages reglages;
};

TEST_F(CarteListeDialogue, EveryTrackFittedInItsTypesColour) {
    frmCarteListe f(liste.donnees(), db.get(), nullptr, reglages, messages, &owner);
    f.show();
    GxCarteListe& c = *f.GxCarteListe1;
    c.Dessine();
    EXPECT_EQ(f.windowTitle(), "Carte de la liste");
    EXPECT_EQ(f.size(), QSize(740, 536)) << "the main window's size, less a margin";
    if (DecodageTuilesDisponible()) {
        EXPECT_EQ(f.cboFond->CboToString(),
                  "Aucun;Rue (dynamique);Rue (cache);Satellite (cache);Terrain (cache);");
    }
    EXPECT_EQ(f.cboFond->Text(), "Aucun") << "the track view's background";
    ASSERT_TRUE(c.etendue());
    EXPECT_EQ(c.etendue()->minLong, 480000);
    EXPECT_EQ(c.etendue()->maxLat, 4575000);
    EXPECT_EQ(c.tracesDessinees(), 3) << "no track for the swim, a damaged one for outing 5";
    EXPECT_EQ(f.GxStatusBar1->PanelText(1), f.TexteAide());
    EXPECT_TRUE(f.TexteAide().startsWith("3 tracés - molette")) << f.TexteAide().toStdString();
    const QImage& image = c.Image();
    const QRgb vert = image.pixel(pixelDeCarte(c, 4570000, 482000));
    const QRgb bleu = image.pixel(pixelDeCarte(c, 4573000, 485000));
    const QRgb rouge = image.pixel(pixelDeCarte(c, 4568000, 483000));
    EXPECT_GT(qGreen(vert), qRed(vert));
    EXPECT_GT(qBlue(bleu), qGreen(bleu));
    EXPECT_GT(qRed(rouge), qGreen(rouge)) << "no type: the track colour";
    EXPECT_EQ(image.pixel(3, 3) | 0xff000000u, kFondPlan);
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM STRIVON").toInt(), 5);
}

TEST_F(CarteListeDialogue, ThePointerNamesTheOutingAClickChoosesIt) {
    frmCarteListe f(liste.donnees(), db.get(), nullptr, reglages, messages, &owner);
    f.show();
    GxCarteListe& c = *f.GxCarteListe1;
    c.Dessine();
    std::vector<qint64> vues;
    QObject::connect(&f, &frmCarteListe::AfficheSortie, [&](qint64 cle) { vues.push_back(cle); });
    const auto indice = [&](qint64 cle) {
        for (size_t i = 0; i < f.sorties().size(); ++i)
            if (f.sorties()[i].cle == cle)
                return i;
        return size_t(99);
    };
    const QPoint surVert = pixelDeCarte(c, 4570000, 482000);
    souris(&c, QEvent::MouseMove, surVert, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(f.GxStatusBar1->PanelText(1), DescriptionSortie(f.sorties()[indice(1)], false));
    EXPECT_TRUE(f.GxStatusBar1->PanelText(1).startsWith("mer. 1 mai 2024 08:00 - Vélo - Lyon"));
    souris(&c, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(f.GxStatusBar1->PanelText(1), f.TexteAide());

    // A click: the outing in the main list, marked on the map; the window stays.
    const QRgb avant = c.Image().pixel(surVert + QPoint(0, 2));
    clic(&c, surVert);
    ASSERT_EQ(vues, std::vector<qint64>{1});
    EXPECT_EQ(c.choix(), std::optional<size_t>(indice(1)));
    EXPECT_TRUE(f.isVisible());
    EXPECT_NE(c.Image().pixel(surVert + QPoint(0, 2)), avant) << "the chosen track is wider";
    // Beside every track: nothing.
    clic(&c, QPoint(3, 3));
    EXPECT_EQ(vues.size(), 1u);
    // A double click: that outing, and the window closes.
    const QPoint surBleu = pixelDeCarte(c, 4573000, 485000);
    souris(&c, QEvent::MouseButtonPress, surBleu, Qt::LeftButton, Qt::LeftButton);
    souris(&c, QEvent::MouseButtonRelease, surBleu, Qt::LeftButton, Qt::NoButton);
    souris(&c, QEvent::MouseButtonDblClick, surBleu, Qt::LeftButton, Qt::LeftButton);
    souris(&c, QEvent::MouseButtonRelease, surBleu, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(vues, (std::vector<qint64>{1, 2, 2}));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(CarteListeDialogue, TheWheelAndADragMoveTheViewAndOnlyItsTracksAreDrawn) {
    frmCarteListe f(liste.donnees(), db.get(), nullptr, reglages, messages, &owner);
    f.show();
    GxCarteListe& c = *f.GxCarteListe1;
    c.Dessine();
    const Bornes toutes = c.vue();
    const double echelle = CalculeProjection(c.vue(), c.width(), c.height()).s;
    // Eight steps of the wheel over the west end of the untyped ride: 16
    // times as close, the place under the pointer kept there.
    const QPoint ouest = pixelDeCarte(c, 4568000, 481500);
    const PlaceCarte ici = PlaceDuPixel(CalculeProjection(c.vue(), c.width(), c.height()), ouest);
    molette(&c, ouest, 8);
    EXPECT_TRUE(c.dessinPrevu()) << "drawn once the wheel rests";
    const Projection proche = CalculeProjection(c.vue(), c.width(), c.height());
    EXPECT_NEAR(proche.s, echelle / 16, echelle / 200);
    const QPointF toujours = PixelExact(proche, ici.lat, ici.lon);
    EXPECT_NEAR(toujours.x(), ouest.x(), 1.5);
    EXPECT_NEAR(toujours.y(), ouest.y(), 1.5);
    c.Dessine();
    EXPECT_FALSE(c.dessinPrevu());
    EXPECT_EQ(c.tracesDessinees(), 1) << "the other tracks lie outside the view";
    EXPECT_NE(c.Image().pixel(pixelDeCarte(c, 4568000, 481500)) | 0xff000000u, kFondPlan);

    // A drag of 120 pixels to the right: the place follows the pointer, and
    // the map is drawn where the drag leaves it.
    const QPoint depart(c.width() / 2, c.height() / 2);
    const Projection avant = CalculeProjection(c.vue(), c.width(), c.height());
    const PlaceCarte centre = PlaceDuPixel(avant, depart);
    souris(&c, QEvent::MouseButtonPress, depart, Qt::LeftButton, Qt::LeftButton);
    for (int dx = 20; dx <= 120; dx += 20)
        souris(&c, QEvent::MouseMove, depart + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
    souris(&c, QEvent::MouseButtonRelease, depart + QPoint(120, 0), Qt::LeftButton, Qt::NoButton);
    const QPointF suivi =
        PixelExact(CalculeProjection(c.vue(), c.width(), c.height()), centre.lat, centre.lon);
    EXPECT_NEAR(suivi.x(), depart.x() + 120, 1.5);
    EXPECT_NEAR(suivi.y(), depart.y(), 1.5);
    EXPECT_FALSE(c.dessinPrevu());
    EXPECT_FALSE(c.choix()) << "a drag chooses nothing";

    // « Tout voir »: every track again.
    clic(f.cmdToutVoir, QPoint(5, 5));
    c.Dessine();
    EXPECT_EQ(c.vue().minLong, toutes.minLong);
    EXPECT_EQ(c.vue().maxLat, toutes.maxLat);
    EXPECT_EQ(c.tracesDessinees(), 3);
}

// The background over the loopback server's tiles: fetched for the view,
// then for the view a drag brings, and kept in the cache.
TEST_F(CarteListeDialogue, TheBackgroundsTilesFollowTheView) {
    if (!DecodageTuilesDisponible())
        GTEST_SKIP();
    ServeurHttpTest serveur;
    ASSERT_TRUE(ViderCache(messages));
    SourcesCarte sources;
    sources.rue = serveur.base() + "/tuiles/{z}/{x}/{y}.png";
    sources.creditRue = QStringLiteral("© essai");
    SourceTuilesHttp source(sources, messages);
    reglages.TrajetMap = 3;
    frmCarteListe f(liste.donnees(), db.get(), &source, reglages, messages, &owner);
    f.show();
    GxCarteListe& c = *f.GxCarteListe1;
    EXPECT_EQ(f.cboFond->Text(), "Rue (cache)");
    c.Dessine();
    EXPECT_GT(serveur.requetes(), 0);
    EXPECT_NE(c.Image().pixel(3, 3) | 0xff000000u, kFondPlan) << "the tiles under the tracks";
    const int enCache = int(QDir(DossierCache()).entryList(QDir::Files).size());
    EXPECT_GE(enCache, serveur.requetes());
    // Drawn again as it is: nothing fetched.
    serveur.raz();
    c.setVue(c.vue());
    c.Dessine();
    EXPECT_EQ(serveur.requetes(), 0);
    // Dragged far to the east: the tiles of the new view.
    c.Deplace(QPointF(-3 * c.width(), 0));
    c.Dessine();
    EXPECT_GT(serveur.requetes(), 0);
    EXPECT_GT(int(QDir(DossierCache()).entryList(QDir::Files).size()), enCache);
    // « Aucun »: the plain plane again.
    f.cboFond->setItem(1);
    emit f.cboFond->Change();
    c.Dessine();
    EXPECT_EQ(c.Image().pixel(3, 3) | 0xff000000u, kFondPlan);
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

// A background that cannot be had says why once, and is not asked for again
// as the map moves.
TEST_F(CarteListeDialogue, AFailedBackgroundIsNotAskedForAgainAsTheMapMoves) {
    if (!DecodageTuilesDisponible())
        GTEST_SKIP();
    ServeurHttpTest serveur;
    ASSERT_TRUE(ViderCache(messages));
    SourcesCarte sources;
    sources.rue = serveur.base() + "/404/{z}/{x}/{y}.png";
    SourceTuilesHttp source(sources, messages);
    reglages.TrajetMap = 3;
    frmCarteListe f(liste.donnees(), db.get(), &source, reglages, messages, &owner);
    f.show();
    GxCarteListe& c = *f.GxCarteListe1;
    c.Dessine();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains("404")) << messages.last().text.toStdString();
    EXPECT_EQ(c.tracesDessinees(), 3) << "the tracks on the plain plane";
    serveur.raz();
    c.Deplace(QPointF(-200, 0));
    c.Dessine();
    c.Zoom(QPointF(100, 100), 2);
    c.Dessine();
    EXPECT_EQ(serveur.requetes(), 0);
    EXPECT_EQ(messages.count(), 1);
}

// Pictures of the window for the main window's presets 1 and 5 over the
// loopback server's tiles, one outing chosen, for a look by eye
// (STRIVON_SHOTS=folder).
TEST_F(CarteListeDialogue, PicturesWhenAsked) {
    const QString dossierImages = qEnvironmentVariable("STRIVON_SHOTS");
    if (dossierImages.isEmpty())
        GTEST_SKIP();
    ServeurHttpTest serveur;
    ASSERT_TRUE(ViderCache(messages));
    SourcesCarte sources;
    sources.rue = serveur.base() + "/tuiles/{z}/{x}/{y}.png";
    sources.creditRue = QStringLiteral("© contributeurs OpenStreetMap");
    SourceTuilesHttp source(sources, messages);
    for (const auto& [preset, taille] : {std::pair{1, QSize(772, 576)}, {5, QSize(1280, 1000)}}) {
        owner.resize(taille);
        reglages.ButtonStyle = preset == 1 ? 1 : 3;
        reglages.TrajetMap = preset == 1 ? 1 : 3;
        frmCarteListe f(liste.donnees(), db.get(), &source, reglages, messages, &owner);
        f.show();
        QApplication::processEvents();
        f.GxCarteListe1->Dessine();
        f.GxCarteListe1->setChoix(1);
        f.grab().save(dossierImages + QStringLiteral("/frm_carte_liste_%1.png").arg(preset));
    }
}

// "Carte de la liste…" in the main list's pop-up menu opens the map over the
// rows the list shows; a click on a track selects its outing's row.
TEST(CarteListeMenu, TheMainListsMenuOpensItAndSelectsTheOuting) {
    QFile::remove(CheminDonnees("StrivonCarte.db"));
    MemoryStore store;
    store.values["BDDSel"] = "Carte";
    store.values["strBDD"] = "Carte;";
    store.values["TrajetMap"] = "1";
    MessagesRecorder messages;
    {
        frmMain w(store, messages);
        w.show();
        ASSERT_TRUE(w.Db());
        remplitCarte(*w.Db());
        w.ChargeListe();
        w.GxGrid1->FiltreDonnee(1, "Course");
        ASSERT_EQ(w.GxGrid1->NombreLigne(), 2);
        emit w.GxGrid1->MouseRight(1, 1);
        ASSERT_TRUE(w.mnuCarteListe->isVisible());
        EXPECT_EQ(w.mnuCarteListe->text(), "Carte de la liste…");
        w.mnuPopup->close();
        emit w.GxGridGPS->MouseRight(1, 1);
        EXPECT_FALSE(w.mnuCarteListe->isVisible()) << "not for the GPS list";
        w.mnuPopup->close();

        int vus = 0;
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<frmCarteListe*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            ++vus;
            ASSERT_EQ(f->sorties().size(), 2u) << "the runs only";
            f->GxCarteListe1->Dessine();
            EXPECT_EQ(f->GxCarteListe1->tracesDessinees(), 1);
            const QPoint sur = pixelDeCarte(*f->GxCarteListe1, 4573000, 485000);
            QMouseEvent appui(QEvent::MouseButtonPress, QPointF(sur), QPointF(sur), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QMouseEvent lache(QEvent::MouseButtonRelease, QPointF(sur), QPointF(sur),
                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(f->GxCarteListe1, &appui);
            QApplication::sendEvent(f->GxCarteListe1, &lache);
            EXPECT_EQ(w.GxGrid1->Rows(w.GxGrid1->RowSel()).Texte(0), "2")
                << "selected while the map stays open";
            emit f->cmdFermer->Click();
        });
        w.mnuCarteListe->trigger();
        EXPECT_EQ(vus, 1);
        EXPECT_EQ(w.PerfCourante.Primaire, 2);
        EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    }
    QFile::remove(CheminDonnees("StrivonCarte.db"));
}
} // namespace
