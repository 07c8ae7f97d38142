/*
 * Tests of the main list and the free functions it leans on. The first tests call the
 * list_selection functions directly: climb and descent totals, per-point distances, turning a
 * row's cells into a Performance, and the details text. The MainList fixture opens a frmMain on
 * the "Liste" database, deleting its file before and after each test so every test starts empty.
 * Each test fills the database with two outings through remplit, one with a three-point track and
 * two waypoints and one without a track. The tests then check selection, one-click filters,
 * waypoint menus, grid options, the GPS list and how a bad track is reported.
 */
#include "browser/gx_grid.h"
#include "common/data_folder.h"
#include "common/date_time.h"
#include "common/messages_recorder.h"
#include "common/runtime_error.h"
#include "controls/gx_button.h"
#include "controls/gx_frame.h"
#include "controls/gx_status_bar.h"
#include "database/recordset.h"
#include "memory_store.h"
#include "shell/frm_nom.h"
#include "shell/list_selection.h"
#include "shell/main_window.h"
#include "support/qt_print.h"
#include "trackview/gx_trajet.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Builds a Performance with a 4-column GPS table and one row per altitude: row i takes
// altitudes[i-1] in column 3, and the other columns are left as GpsTable sets them.
Performance avecAltitudes(const std::vector<int>& altitudes) {
    Performance p;
    p.tabGPS = GpsTable(4);
    p.tabGPS.setRows(int(altitudes.size()));
    for (int i = 1; i <= int(altitudes.size()); ++i)
        p.tabGPS.setValue(3, i, altitudes[size_t(i - 1)]);
    return p;
}

// Gives an inclusive run from debut to fin, stepping +1 or −1 by direction: suite(0, 10) has 11
// values, suite(9, 0) has 10, and debut == fin gives one.
std::vector<int> suite(int debut, int fin) {
    std::vector<int> v;
    for (int a = debut; debut <= fin ? a <= fin : a >= fin; a += debut <= fin ? 1 : -1)
        v.push_back(a);
    return v;
}
} // namespace

TEST(ListSelection, ClimbAndDescentInGroupsOfTen) {
    struct Cas {
        std::vector<int> altitudes;
        int plus, moins;
    };
    // Hand-worked: a steady rise or fall counts end to end; a rise of 10 m
    // over points 1-11 then a fall back to 0 over points 11-21 turns at point
    // 20 (w 0 -> +9 at the turn) and ends at 0.
    std::vector<int> bosse = suite(0, 10);
    for (int a : suite(9, 0))
        bosse.push_back(a);
    // Cases: a 24 m rise, a 24 m fall, a single point with no change, and the bump of the comment
    // above.
    const Cas cas[] = {{suite(1, 25), 24, 0}, {suite(25, 1), 0, 24}, {{100}, 0, 0}, {bosse, 1, 1}};
    for (const Cas& c : cas) {
        Performance p = avecAltitudes(c.altitudes);
        CalculCumuls(p);
        // The altitude count is printed to tell the cases apart on failure.
        EXPECT_EQ(p.CumulPlus, c.plus) << c.altitudes.size();
        EXPECT_EQ(p.CumulMoins, c.moins) << c.altitudes.size();
    }
}

TEST(ListSelection, DistancesAreRoundedAtEachPoint) {
    // 0.001 degree of latitude is 111.125 m on the program's Earth.
    GpsTable t(4);
    t.setRows(4);
    for (int i = 1; i <= 4; ++i) {
        // Each row steps column 1 by 100, which the comment above makes 0.001 degree. Column 4
        // then holds the running distance: 0, 111, 222, 333 for 0, 111.125, 222.25 and 333.375 m.
        t.setValue(1, i, 4500000 + 100 * (i - 1));
        t.setValue(2, i, 500000);
    }
    CalculDistances(t);
    EXPECT_EQ(t.value(4, 1), 0);
    EXPECT_EQ(t.value(4, 2), 111);
    EXPECT_EQ(t.value(4, 3), 222);
    EXPECT_EQ(t.value(4, 4), 333);
}

TEST(ListSelection, RowCellsGiveTheRecord) {
    // Cells by index: 0 key, 1 sport, 2 place, 3–5 empty, 6 date, 7 time, 8 distance, 9 VitMoy, 10
    // VitMax, 11 comment, 12 track text, 13 waypoint text.
    const QStringList cells{"7",
                            "Vélo",
                            "Lyon",
                            "",
                            "",
                            "",
                            "2024-05-01 08:30:00",
                            "37234",
                            "10500",
                            "10.16",
                            "1523",
                            "Vent",
                            "4500000,500000,120;4500100,500000;",
                            "4500050,500010,0,,3,Col;"};
    const Performance p = PerformanceDepuisCellules(cells);
    EXPECT_EQ(p.Primaire, 7);
    EXPECT_EQ(p.DatePerf, DateHeure(2024, 5, 1, 8, 30, 0));
    EXPECT_EQ(p.Temps, 37234);
    EXPECT_EQ(p.Distance, 10500);
    EXPECT_DOUBLE_EQ(p.VitMoy.toDouble(), 10.16);
    // VitMax is taken as the cell's number, 1523, with no scaling.
    EXPECT_DOUBLE_EQ(p.VitMax.toDouble(), 1523);
    EXPECT_EQ(p.Comment, "Vent");
    ASSERT_EQ(p.NbPoints, 2);
    EXPECT_EQ(p.tabGPS.value(3, 1), 120);
    EXPECT_EQ(p.tabGPS.value(3, 2), 0) << "two fields: altitude 0";
    // Column 4 of the second point holds 111 m from the first, the 100-unit step traced in
    // DistancesAreRoundedAtEachPoint.
    EXPECT_EQ(p.tabGPS.value(4, 2), 111);
    ASSERT_EQ(p.NbWayPoints, 1);
    // The fifth waypoint field (3) lands in column 5, and the sixth field becomes the name.
    EXPECT_EQ(p.tabWP.value(5, 1), 3);
    EXPECT_EQ(p.NomsWP.value(0), "Col");

    // Empty VitMax and track cells give zero points and a VitMax of 0 rather than an error.
    QStringList vide = cells;
    vide[10] = "";
    vide[12] = "";
    const Performance sansTrace = PerformanceDepuisCellules(vide);
    EXPECT_EQ(sansTrace.NbPoints, 0);
    EXPECT_EQ(sansTrace.VitMax.toDouble(), 0);

    QStringList mauvais = cells;
    mauvais[12] = "4500000,abc,1;";
    // A field that is not a number makes the whole parse throw RuntimeError.
    EXPECT_THROW(PerformanceDepuisCellules(mauvais), RuntimeError);
}

TEST(ListSelection, DetailsText) {
    Performance p;
    p.DatePerf = DateHeure(2024, 5, 1, 8, 30, 0);
    p.Temps = 37234;
    p.Distance = 10500;
    p.VitMoy = Currency::fromDouble(10.16);
    p.VitMax = Currency::fromInt(1523);
    p.MaxAlt = 180;
    p.MinAlt = 120;
    p.CumulPlus = 95;
    p.CumulMoins = 90;
    // The test runs with French regional settings (decimal comma).
    const QString depart = "Départ : " + DateAffichage(p.DatePerf) + "\r\n";
    // Lines are joined with "\r\n"; Cumul is last and has no line end. VitMax 1523 is shown as
    // 15,23 km/h.
    EXPECT_EQ(TexteDetails(p, false), depart + "Temps : 01:02:03 4'\r\n"
                                               "Distance : 10,5 km\r\n"
                                               "Vit(moy,max) : 10,16 , 15,23 km/h\r\n"
                                               "Alt(max,min) : 180 m , 120 m\r\n"
                                               "Cumul : (+) 95 m (-) 90 m");
    p.MaxAlt = 0;
    // With the nautical flag, 1852 m is one nautical mile, shown as "1,00 mille", and the speed
    // line ends in knots.
    p.Distance = 1852;
    const QString nautique = TexteDetails(p, true);
    EXPECT_TRUE(nautique.contains("Distance : 1,00 mille\r\n")) << nautique.toStdString();
    // In these cases the altitude and Cumul lines are dropped whenever MaxAlt is 0, whatever
    // MinAlt holds.
    EXPECT_TRUE(nautique.endsWith(" nd\r\n")) << "no altitude lines without altitudes";
    // Below sea level and flat tracks have their lines; all 0 means none.
    p.MinAlt = -46;
    p.MaxAlt = -40;
    EXPECT_TRUE(TexteDetails(p, false).contains("Alt(max,min) : -40 m , -46 m\r\nCumul : "));
    p.MinAlt = p.MaxAlt = 250;
    EXPECT_TRUE(TexteDetails(p, false).contains("Alt(max,min) : 250 m , 250 m\r\n"));
    p.MinAlt = p.MaxAlt = 0;
    EXPECT_FALSE(TexteDetails(p, false).contains("Alt(max,min)"));
}

namespace {
struct MainList : ::testing::Test {
    MemoryStore store;
    MessagesRecorder messages;

    void SetUp() override {
        // Removing the file first means the window opens the "Liste" database on an empty file.
        QFile::remove(CheminDonnees("StrivonListe.db"));
        store.values["BDDSel"] = "Liste";
        store.values["strBDD"] = "Liste;";
    }
    void TearDown() override { QFile::remove(CheminDonnees("StrivonListe.db")); }

    // Outing 11 has three track points at 100, 120 and 110 m and two waypoints, the second
    // unnamed; outing 12 has an empty track and NULL waypoints. ChargeListe reloads the list from
    // these rows.
    static void remplit(frmMain& w) {
        Database& db = *w.Db();
        db.execute("INSERT INTO SPORT VALUES(1,'Vélo')");
        db.execute("INSERT INTO LIEU VALUES(1,'Lyon'),(2,'Annecy')");
        db.execute(
            "INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_TEMPS,K_DISTANCE,K_VITMOY,"
            "K_VITMAX,K_DATE_PERF,K_GPS,K_WAYPOINT,K_COMMENT) VALUES "
            "(11,1,1,600,222,1.33,0,'2024-05-01 08:30:00',"
            "'4500000,500000,100;4500100,500000,120;4500200,500000,110;',"
            "'4500050,500010,0,,1,Col;4500150,500010,0,,2,;','Matin'),"
            "(12,1,2,300,0,0,0,'2024-05-02 08:30:00','',NULL,'Sans trace')");
        w.ChargeListe();
    }
};
} // namespace

TEST_F(MainList, CountSelectionAndEmptyTrack) {
    frmMain w(store, messages);
    w.show();
    ASSERT_TRUE(w.Db());
    // The count panel says "ligne" for 0 and "lignes" for 2.
    EXPECT_EQ(w.GxStatusBar1->PanelText(1), "0 ligne");
    remplit(w);
    ASSERT_EQ(w.GxGrid1->NombreLigne(), 2);
    EXPECT_EQ(w.GxStatusBar1->PanelText(1), "2 lignes");

    // Selecting a row parses its cells into PerfCourante and fills the comment, the details, the
    // waypoint list and the track view.
    w.GxGrid1->setRowSel(1);
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_EQ(w.PerfCourante.Primaire, 11);
    EXPECT_TRUE(w.PerfDepuisListe);
    EXPECT_EQ(w.PerfCourante.NbPoints, 3);
    EXPECT_EQ(w.PerfCourante.MaxAlt, 120);
    EXPECT_EQ(w.PerfCourante.MinAlt, 100) << "waypoints without altitude (0) leave the range";
    EXPECT_EQ(w.fraCommentaire->Text(), "Matin");
    EXPECT_TRUE(w.fraDetails->Text().contains("Cumul : (+) 10 m (-) 0 m"))
        << w.fraDetails->Text().toStdString();
    EXPECT_TRUE(w.GxGridWP->isVisible());
    EXPECT_EQ(w.GxGridWP->NombreLigne(), 2);
    EXPECT_EQ(w.GxGridWP->Rows(1).Texte(2), "Col");
    EXPECT_EQ(w.GxTrajet1->tabGPS().rows(), 3);

    // A row without a track becomes the current performance and empties the
    // view, so the commands act on the highlighted row.
    w.GxGrid1->setRowSel(2);
    EXPECT_EQ(w.PerfCourante.Primaire, 12);
    EXPECT_EQ(w.PerfCourante.NbPoints, 0);
    EXPECT_TRUE(w.PerfDepuisListe);
    EXPECT_EQ(w.GxTrajet1->tabGPS().rows(), 0);
    EXPECT_FALSE(w.GxGridWP->isVisible());
    EXPECT_EQ(w.fraCommentaire->Text(), "Sans trace");
    // With the waypoint list hidden, the GPS list takes the details frame's full width.
    EXPECT_EQ(w.GxGridGPS->width(), w.fraDetails->width());
}

TEST_F(MainList, OneClickFilterAndItsCancel) {
    frmMain w(store, messages);
    w.show();
    remplit(w);
    // Column 2 row 1 is the place Lyon, so the filter item names it. The import item is hidden,
    // and grid export is offered for the main list.
    emit w.GxGrid1->MouseRight(2, 1);
    ASSERT_TRUE(w.mnuFiltrer->isVisible());
    EXPECT_EQ(w.mnuFiltrer->text(), "Filtrer sur : Lyon");
    EXPECT_FALSE(w.mnuImporter->isVisible());
    EXPECT_TRUE(w.mnuExporterGrille->isVisible());
    w.mnuPopup->close();
    w.mnuFiltrer->trigger();
    EXPECT_EQ(w.GxGrid1->NombreLigne(), 1);
    EXPECT_EQ(w.GxStatusBar1->PanelText(1), "1 ligne");

    // On a column already filtered, the same item cancels that column's filter.
    emit w.GxGrid1->MouseRight(2, 1);
    EXPECT_EQ(w.mnuFiltrer->text(), "Annuler le filtre sur la colonne Lieu");
    w.mnuPopup->close();
    w.mnuFiltrer->trigger();
    EXPECT_EQ(w.GxGrid1->NombreLigne(), 2);

    // Column 0 or an empty cell: no filter item.
    emit w.GxGrid1->MouseRight(0, 1);
    EXPECT_FALSE(w.mnuFiltrer->isVisible());
    emit w.GxGrid1->MouseRight(3, 1);
    EXPECT_FALSE(w.mnuFiltrer->isVisible());
    w.mnuPopup->close();
}

TEST_F(MainList, AFullLayoutIgnoresARowThatNoLongerExists) {
    frmMain w(store, messages);
    w.show();
    remplit(w);
    w.GxGrid1->setRowSel(2);
    // The row is deleted under the selection. RedimFenetre reloads the list, which must not report
    // an error, and leaves the selection on the single row left or on none.
    w.Db()->execute("DELETE FROM STRIVON WHERE K_PRIMAIRE = 12");
    w.RedimFenetre();
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_EQ(w.GxGrid1->NombreLigne(), 1);
    EXPECT_LE(w.GxGrid1->RowSel(), 1);
}

TEST_F(MainList, GpsListRowsFollowWhatTheListHolds) {
    frmMain w(store, messages);
    w.show();
    Performance a;
    a.DatePerf = DateHeure(2024, 1, 1, 9, 0, 0);
    a.tabGPS.setRows(2);
    a.tabGPS.setValue(1, 1, 4500000);
    a.tabGPS.setValue(1, 2, 4500100);
    a.NbPoints = 2;
    // The GPS list is filled from tabPerf; selecting its row sets PerfCourante from tabPerf and
    // clears PerfDepuisListe.
    w.tabPerf = {a};
    w.AddGridGPS(w.tabPerf);
    w.GxGridGPS->setRowSel(1);
    EXPECT_EQ(w.PerfCourante.DatePerf, a.DatePerf);
    EXPECT_FALSE(w.PerfDepuisListe);
    EXPECT_EQ(w.LignesGPSChoisies(), QList<int>{1});
    // Its right click offers the performance menu without the grid items.
    w.PerfDepuisListe = true;
    emit w.GxGridGPS->MouseRight(1, 1);
    EXPECT_FALSE(w.PerfDepuisListe);
    EXPECT_TRUE(w.mnuPopup->isVisible());
    EXPECT_TRUE(w.mnuImporter->isVisible());
    EXPECT_TRUE(w.mnuEnregistrer->isVisible());
    EXPECT_FALSE(w.mnuExporterGrille->isVisible());
    EXPECT_FALSE(w.mnuAssembler.first()->isVisible());
    EXPECT_FALSE(w.mnuFiltrer->isVisible());
    w.mnuPopup->close();

    // Waypoints of a waypoints-only transfer, then the box unticked: their
    // rows are never taken for records of tabPerf.
    WaypointTable wp(5);
    wp.setRows(3);
    for (int i = 1; i <= 3; ++i) {
        wp.setValue(1, i, 4500000 + i);
        wp.setValue(5, i, i);
    }
    w.tabWPMontre = wp;
    // Once the GPS list shows waypoints, selecting its rows leaves PerfCourante untouched and
    // LignesGPSChoisies empty, and its right click opens mnuWPGPS instead.
    w.AddGPSWayPoints(wp, {}, true, false);
    EXPECT_EQ(w.GxGridGPS->Columns(1).Caption, "WayPoints");
    w.PerfCourante.Comment = "inchangée";
    w.GxGridGPS->setRowSel(1);
    w.GxGridGPS->setRowSel(3);
    EXPECT_EQ(w.PerfCourante.Comment, "inchangée");
    EXPECT_TRUE(w.LignesGPSChoisies().isEmpty());
    emit w.GxGridGPS->MouseRight(1, 1);
    EXPECT_TRUE(w.mnuWPGPS->isVisible()) << "the waypoint menu, not the performance menu";
    EXPECT_FALSE(w.mnuPopup->isVisible());
    w.mnuWPGPS->close();
    EXPECT_EQ(w.GxTrajet1->tabGPS().rows(), 0) << "the waypoints are shown alone";
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

namespace {
// Reads the stored waypoint text straight from the database; it gives an empty string when no row
// has that key.
QString texteWayPoints(frmMain& w, int key) {
    QString texte;
    Recordset rs = w.Db()->query(
        QStringLiteral("SELECT K_WAYPOINT FROM STRIVON WHERE K_PRIMAIRE=") + QString::number(key));
    if (!rs.eof())
        texte = rs.value(0).toString();
    return texte;
}
} // namespace

TEST_F(MainList, WaypointMenusRenameAndRemoveOnTheSelectedRow) {
    frmMain w(store, messages);
    w.show();
    remplit(w);
    w.GxGrid1->setRowSel(1);
    ASSERT_EQ(w.GxGridWP->NombreLigne(), 2);
    w.GxGridWP->setRowSel(1);
    const QList<QAction*> items = w.mnuWP->actions();
    // The waypoint menu has five items; item 0 removes a waypoint and item 2 renames it.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[2]->text(), "Renommer ce Waypoint");

    // The name dialog keeps 8 characters.
    QTimer::singleShot(0, [] {
        auto* nom = qobject_cast<frmNom*>(QApplication::activeModalWidget());
        ASSERT_NE(nom, nullptr);
        EXPECT_EQ(nom->txtNom->text(), "Col");
        nom->txtNom->setText("Belvédère du lac");
        emit nom->cmdValider->Click();
    });
    items[2]->trigger();
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    // The name is cut to its first 8 characters, "Belvédèr", in both the stored text and the list.
    EXPECT_EQ(texteWayPoints(w, 11), "4500050,500010,0,,1,Belvédèr;4500150,500010,0,,2,;");
    EXPECT_EQ(w.GxGridWP->Rows(1).Texte(2), "Belvédèr") << "the row is shown again";
    EXPECT_EQ(w.PerfCourante.Primaire, 11);

    // Removing one waypoint, confirmed.
    w.GxGridWP->setRowSel(2);
    // Answers the next confirmation question with yes, so the removal goes ahead.
    messages.answerNext(true);
    items[0]->trigger();
    EXPECT_EQ(texteWayPoints(w, 11), "4500050,500010,0,,1,Belvédèr;");
    EXPECT_EQ(w.GxGridWP->NombreLigne(), 1);
}

TEST_F(MainList, GridOptionsRebuildTheColumnsAndKeepTheSelection) {
    frmMain w(store, messages);
    w.show();
    remplit(w);
    w.GxGrid1->setRowSel(2);
    // Column 16 appears only once GrilleCardio is set and ChangeOptGrille rebuilds the columns;
    // the rows and the selection on key 12 survive the rebuild.
    EXPECT_FALSE(w.GxGrid1->Columns(16).Visible);
    w.reglages().GrilleCardio = true;
    w.ChangeOptGrille();
    EXPECT_TRUE(w.GxGrid1->Columns(16).Visible);
    EXPECT_EQ(w.GxGrid1->NombreLigne(), 2);
    ASSERT_GE(w.GxGrid1->RowSel(), 1);
    EXPECT_EQ(w.GxGrid1->Rows(w.GxGrid1->RowSel()).Texte(0), "12");
}

TEST_F(MainList, ABadTrackTextIsReported) {
    frmMain w(store, messages);
    w.show();
    remplit(w);
    // The track text of outing 12 is made invalid and the list reloaded, so only selecting row 2
    // parses it.
    w.Db()->execute("UPDATE STRIVON SET K_GPS = '4500000,x5,1;' WHERE K_PRIMAIRE = 12");
    w.ChargeListe();
    w.GxGrid1->setRowSel(2);
    // The failed parse is reported once, as a message whose prefix and suffix name the error code,
    // the function and the form.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("ERR-001.103 13 ("))
        << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.endsWith(
        ") dans la fonction GxGrid_RowColChange de la Feuille frmMain (ligne 30)"))
        << messages.last().text.toStdString();
}
