// grid_shot <file.png> [ratio] [menu|tabs]: the main performance list of a real
// database of 40 performances, sorted by date (descending), filtered on three
// places, with the totals band, drawn at the pixel ratio given (1 or 2);
// with "menu", the filter pop-up of the duration column is open, two values
// ticked; with "tabs", the headers are tab-shaped.
#include "browser/gx_filter_menu.h"
#include "browser/gx_grid.h"
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "controls/demarrage.h"
#include "controls/gx_button.h"
#include "database/gestion_db.h"
#include "database/main_list.h"
#include "listing/main_list_columns.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // Only the output path is required; the ratio and the mode are optional.
    if (argc < 2) {
        std::fprintf(stderr, "usage: grid_shot <file.png> [ratio]\n");
        return 2;
    }
    const char* ratio = argc > 2 ? argv[2] : "1";
    // Set before QApplication is built, which is when the scale factor is read. It always
    // overrides any value already in the environment, unlike the platform.
    setenv("QT_SCALE_FACTOR", ratio, 1);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    PreparerApplication();

    // The database lives in a temporary folder that is removed when dir goes out of scope at exit.
    QTemporaryDir dir;
    MessagesRecorder messages;
    ProgressRecorder progress;
    DatabasePtr db = GestionDB(QStringLiteral("Base"), dir.path(), messages, progress);
    // On failure the recorded messages explain why, and nothing is drawn.
    if (!db) {
        std::fprintf(stderr, "grid_shot: %s\n", qPrintable(messages.texts()));
        return 1;
    }
    db->execute(QStringLiteral("INSERT INTO SPORT VALUES(1,'Vélo'),(2,'Course à pied')"));
    db->execute(QStringLiteral(
        "INSERT INTO LIEU VALUES(1,'Lyon'),(2,'Annecy'),(3,'Chamonix'),(4,'Paris')"));
    db->execute(QStringLiteral("INSERT INTO SOUS_LIEU VALUES(1,1,'Parc de la Tête d''Or'),"
                               "(2,2,'Tour du lac'),(3,3,'Col des Montets')"));
    db->execute(QStringLiteral(
        "INSERT INTO TYPE VALUES(1,'Sortie',0),(2,'Compétition',255),(3,'Récup',32768)"));
    // Forty rows made from i alone. The place cycles 2, 3, 4, 1, and place 4 gets a NULL
    // sub-place. Worked for i = 1: sport 2, place 2, time 18997, distance 21234, date 2024-02-02
    // 07:15:00, type 2.
    for (int i = 1; i <= 40; ++i) {
        const int lieu = 1 + i % 4;
        db->execute(
            QStringLiteral("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_KEY_SOUSLIEU,"
                           "K_TEMPS,K_DISTANCE,K_VITMOY,K_VITMAX,K_DATE_PERF,K_GPS,K_KEY_TYPE,"
                           "K_WAYPOINT,K_FCMOY,K_FCMAX,K_KCAL) VALUES(?,?,?,?,?,?,?,?,?,'',?,'',?,"
                           "?,?)"),
            {i, 1 + i % 2, lieu, lieu <= 3 ? QVariant(lieu) : QVariant(), 18000 + i * 997,
             20000 + i * 1234, 18.5 + (i % 7) * 1.25, 3000 + i * 17,
             QStringLiteral("2024-%1-%2 0%3:15:00")
                 .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                 .arg(6 + i % 4),
             1 + i % 3, 120 + i % 30, 160 + i % 20, 400 + i * 11});
    }

    // Turns on the type and heart-rate columns of the main list.
    Reglages r;
    r.GrilleType = true;
    r.GrilleCardio = true;
    GxGrid grid;
    grid.setMessages(&messages);
    grid.resize(1100, 420);
    grid.setDb(db);
    grid.setRequeteOrder(QStringLiteral("7 DESC"));
    grid.setBtnTotal(true);
    grid.setTotal(true);
    grid.setSizable(true);
    grid.setGridHeightMax(800);
    grid.setColorColumn(ColonneCouleurListe);
    if (argc > 3 && QByteArray(argv[3]) == "tabs")
        grid.setButtonForm(2);
    AjouteColonnesListePrincipale(grid.donnees(), r, grid.width());
    // The list leaves out Paris, the place of every row with i % 4 == 3 (i = 3, 7, …, 39).
    grid.Columns(2).Condition = {
        ConditionFiltre::Liste,
        {QStringLiteral("Lyon"), QStringLiteral("Annecy"), QStringLiteral("Chamonix")}};
    // The filter is rebuilt after the condition changes and before the query is set, so the first
    // refresh already applies it.
    grid.donnees().ReconstruitFiltre();
    grid.setRequete(RequetePrincipale(), RequeteListePrincipale());
    grid.RefreshGrid();
    grid.show();
    grid.setRowSel(3);
    if (argc > 3 && QByteArray(argv[3]) == "menu") {
        // Emitting the header button's mouse-up opens the filter menu of column 7 as a click
        // would; two of its values are then ticked.
        emit grid.BoutonEntete(7)->FiltreMouseUp(1, 0, 0, 0);
        grid.MenuFiltre()->Coche(2);
        grid.MenuFiltre()->Coche(4);
    }
    // Lets the queued layout and paint work run, so the grab shows the finished grid and the open
    // menu.
    QApplication::processEvents();
    if (messages.count() > 0)
        std::fprintf(stderr, "grid_shot: %s\n", qPrintable(messages.texts()));
    // grab renders the widget at the scale factor set above, so a ratio of 2 doubles the pixel
    // size.
    const QPixmap shot = grid.grab();
    if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "grid_shot: cannot write %s\n", argv[1]);
        return 1;
    }
    // Row count and pixel size go to standard output for checking.
    std::printf("%d rows, %dx%d pixels\n", grid.NombreLigne(), shot.width(), shot.height());
    return 0;
}
