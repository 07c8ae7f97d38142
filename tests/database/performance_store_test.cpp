// Storing a performance and updating its qualification, on real files.
#include "database_test_support.h"

#include "common/date_time.h"
#include "database/performance_store.h"
#include "database/track_text.h"

namespace {
// Builds a performance with two GPS points of three values each; the stored text in the first test
// shows them written as "lat,lon,alt;" in column order.
Performance performance() {
    Performance p;
    p.DatePerf = DateHeure(2012, 5, 7, 8, 3, 9);
    p.Temps = 11856;
    p.Distance = 10000;
    p.VitMoy = Currency::fromRaw(303600); // 30.36
    p.VitMax = Currency::fromInt(2100);
    // Each array is one point: its value r[c] goes into column c + 1, because the table's columns
    // start at 1.
    for (const auto& r : {std::array<int32_t, 3>{4512345, 550000, 210},
                          std::array<int32_t, 3>{4512350, 550010, -3}}) {
        const int i = p.tabGPS.addRow();
        for (int c = 0; c < 3; ++c)
            p.tabGPS.setValue(c + 1, i, r[size_t(c)]);
    }
    // NbPoints is kept equal to the row count of tabGPS, here 2.
    p.NbPoints = p.tabGPS.rows();
    return p;
}

// CadMax and KCal are left empty, and the first test shows that empty figures are stored as NULL
// rather than as empty text.
Qualification qualification() {
    Qualification q;
    q.KeySport = 1;
    q.KeyLieu = 2;
    q.KeySousLieu = 0;
    q.KeyType = 3;
    q.Commentaire = "Sortie d'été";
    q.CadMoy = "80";
    q.CadMax = "";
    q.FCMoy = "140";
    q.FCMax = "170";
    q.KCal = "";
    return q;
}

// A track whose text has exactly the given length (elements of 20 characters,
// one more character per altitude of four digits).
GpsTable trackOfLength(int length) {
    GpsTable t(4);
    const int points = length / 20;
    for (int i = 1; i <= points; ++i) {
        const int row = t.addRow();
        t.setValue(1, row, 1000000 + i);
        t.setValue(2, row, 2000000);
        // Each element is 20 characters; the first length % 20 points get a four-digit altitude,
        // one character longer. For 100001: 5000 points, remainder 1, so point 1 has altitude 1000
        // and the others 100, giving 5000 × 20 + 1 characters.
        t.setValue(3, row, i <= length % 20 ? 1000 : 100);
    }
    return t;
}

// Each test opens a fresh base; count() counts the rows of STRIVON.
class StoreTest : public DatabaseTest {
protected:
    void SetUp() override { db = openBase(); }
    int count() { return db->scalar("SELECT COUNT(*) FROM STRIVON").toInt(); }
    DatabasePtr db;
};

TEST_F(StoreTest, ImportWritesEveryColumnAndReturnsTheNewKey) {
    Performance p = performance();
    // Two waypoints with columns 1, 2, 3 and 5 set; column 4 stays empty, and that shows as ",,"
    // in the stored text.
    for (int w = 0; w < 2; ++w) {
        const int i = p.tabWP.addRow();
        p.tabWP.setValue(1, i, 4579108 + w);
        p.tabWP.setValue(2, i, -341880);
        p.tabWP.setValue(3, i, 12);
        p.tabWP.setValue(5, i, w + 1);
    }
    p.NbWayPoints = 2;
    // In an empty base the first import gets key 1 and reports a single information message.
    const int64_t key = ImportBDD(*db, p, qualification(), messages);
    EXPECT_EQ(key, 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Importation réussie");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Information);
    // The empty CadMax and KCal become NULL, and VitMax from fromInt(2100) reads back as "2100.0".
    EXPECT_EQ(rowsOf(*db, "SELECT * FROM STRIVON"),
              (QList<QStringList>{{"1", "1", "2", "0", "11856", "10000", "30.36", "2100.0",
                                   "Sortie d'été", "2012-05-07 08:03:09", "<NULL>",
                                   "4512345,550000,210;4512350,550010,-3;", "3",
                                   "4579108,-341880,12,,1;4579109,-341880,12,,2;", "80", "<NULL>",
                                   "140", "170", "<NULL>"}}));
    // CadMoy arrives as the text "80" but is stored as an integer; the speed is stored as a real.
    EXPECT_EQ(rowOf(*db, "SELECT typeof(K_CADMOY), typeof(K_TEMPS), typeof(K_VITMOY) FROM STRIVON"),
              (QStringList{"integer", "integer", "real"}));
    // The same performance with the same start date imports again, as key 2, so this function does
    // not refuse a stored date.
    EXPECT_EQ(ImportBDD(*db, performance(), qualification(), messages), 2);
}

// With no waypoint rows, K_WAYPOINT is NULL, not an empty string.
TEST_F(StoreTest, WithoutWaypointsTheColumnIsNull) {
    ASSERT_GT(ImportBDD(*db, performance(), qualification(), messages), 0);
    EXPECT_EQ(rowOf(*db, "SELECT K_WAYPOINT IS NULL FROM STRIVON"), QStringList{"1"});
}

TEST_F(StoreTest, FiguresAreStoredAsTheirColumnsHoldThem) {
    struct Case {
        QString typed;
        QString stored;
    };
    // The cases cover several rules. Blanks alone give NULL, and surrounding blanks are trimmed. A
    // comma or a dot may mark the decimals, with halves going to the even integer: "12,5" gives 12
    // and "13,5" gives 14. An exponent is read. A trailing letter, or a value beyond 32 bits,
    // gives NULL.
    for (const Case& c :
         {Case{"", "<NULL>"}, Case{"  ", "<NULL>"}, Case{"150", "150"}, Case{" 80 ", "80"},
          Case{"-3", "-3"}, Case{"12,5", "12"}, Case{"13,5", "14"}, Case{"12.5", "12"},
          Case{"1e3", "1000"}, Case{"12a", "<NULL>"}, Case{"99999999999", "<NULL>"}}) {
        Qualification q = qualification();
        q.KCal = c.typed;
        Performance p = performance();
        // Shifting the date by the row count gives each iteration its own start date.
        p.DatePerf = p.DatePerf.addSecs(count());
        const int64_t key = ImportBDD(*db, p, q, messages);
        ASSERT_GT(key, 0);
        // The row is read back by the key that was returned, bound as a value.
        EXPECT_EQ(rowOf(*db, "SELECT K_KCAL FROM STRIVON WHERE K_PRIMAIRE = ?", {qint64(key)}),
                  QStringList{c.stored})
            << c.typed.toStdString();
    }
}

// The comments hold quotes, SQL text, LIKE wildcards, an embedded NUL and 10000 accented
// characters. FCMoy carries SQL text too.
TEST_F(StoreTest, HostileCommentsAreStoredUnchanged) {
    const QString nul = QString("a") + QChar(0) + QString("b");
    for (const QString& comment :
         {QString("L'Isle d'Abeau ''"), QString("\"; DROP TABLE STRIVON;--"), QString("%_%"), nul,
          QString(10000, u'é')}) {
        Qualification q = qualification();
        q.Commentaire = comment;
        q.FCMoy = "'); DELETE FROM STRIVON; --";
        Performance p = performance();
        p.DatePerf = p.DatePerf.addSecs(count());
        const int64_t key = ImportBDD(*db, p, q, messages);
        ASSERT_GT(key, 0);
        EXPECT_EQ(db->scalar("SELECT K_COMMENT FROM STRIVON WHERE K_PRIMAIRE = ?", {qint64(key)})
                      .toString(),
                  comment);
    }
    // Five imports leave five rows, so none of the SQL text inside the values was run.
    EXPECT_EQ(count(), 5);
}

// The limit is 100000 characters of track text: exactly that length imports without a question,
// and one more character asks to halve the 5000 points.
TEST_F(StoreTest, ALongTrackAsksToHalveItsPoints) {
    Performance p = performance();
    p.tabGPS = trackOfLength(100000);
    p.NbPoints = p.tabGPS.rows();
    ASSERT_EQ(TexteGPS(p.tabGPS).size(), 100000);
    ASSERT_GT(ImportBDD(*db, p, qualification(), messages), 0);
    EXPECT_EQ(messages.count(), 1) << "no question at exactly 100000 characters";

    p.tabGPS = trackOfLength(100001);
    p.DatePerf = p.DatePerf.addSecs(1);
    messages.clear();
    // The test message sink is told to answer no to the next question. The import then returns 0,
    // adds a warning, and writes no row.
    messages.answerNext(false);
    EXPECT_EQ(ImportBDD(*db, p, qualification(), messages), 0);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.entries()[0].text,
              "Il y'a trop de points GPS [5000] voulez-vous réduire leur nombre par deux ?");
    EXPECT_EQ(messages.entries()[0].icon, Messages::Icon::Information);
    EXPECT_TRUE(messages.entries()[0].question);
    EXPECT_EQ(messages.entries()[1].text, "Import impossible");
    EXPECT_EQ(messages.entries()[1].icon, Messages::Icon::Warning);
    EXPECT_EQ(count(), 1);

    messages.clear();
    // Answering yes keeps every second point: 2500 elements start at points 1 and 3, and p.tabGPS
    // itself still has 5000 rows.
    messages.answerNext(true);
    const int64_t key = ImportBDD(*db, p, qualification(), messages);
    ASSERT_GT(key, 0);
    const QString stored =
        db->scalar("SELECT K_GPS FROM STRIVON WHERE K_PRIMAIRE = ?", {qint64(key)}).toString();
    EXPECT_EQ(stored.count(';'), 2500);
    EXPECT_TRUE(stored.startsWith("1000001,2000000,1000;1000003,2000000,100;"));
    EXPECT_EQ(p.tabGPS.rows(), 5000) << "the performance keeps its points";
}

// Presence is judged on the start date alone. A changed comment and distance still count as
// present, while a date one second later does not.
TEST_F(StoreTest, TheStartDateAloneTellsAStoredPerformance) {
    Performance p = performance();
    EXPECT_FALSE(PerformancePresente(*db, p.DatePerf));
    // ControleImport returns true before the import and false afterwards, with the duplicate
    // warning.
    EXPECT_TRUE(ControleImport(*db, p, messages));
    ASSERT_GT(ImportBDD(*db, p, qualification(), messages), 0);
    messages.clear();

    p.Comment = "autre";
    p.Distance = 1;
    EXPECT_TRUE(PerformancePresente(*db, p.DatePerf));
    EXPECT_FALSE(ControleImport(*db, p, messages));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "ERR-001.052 Cet enregistrement est déjà présent dans la base");
    EXPECT_EQ(messages.last().title, "Importation impossible");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    EXPECT_FALSE(PerformancePresente(*db, p.DatePerf.addSecs(1)));
}

// With query_only set, SQLite refuses writes. ImportBDD then returns 0 and shows a critical
// message carrying SQLite code 8, and no row is written.
TEST_F(StoreTest, ARefusedWriteIsReportedAndWritesNothing) {
    db->execute("PRAGMA query_only = 1");
    EXPECT_EQ(ImportBDD(*db, performance(), qualification(), messages), 0);
    EXPECT_EQ(shown(), "ERR-001.111 (8) Écriture impossible : la base de données est en lecture "
                       "seule dans la fonction "
                       "ImportBDD de la Feuille frmMain (ligne 40)");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
    db->execute("PRAGMA query_only = 0");
    EXPECT_EQ(count(), 0);
}

// Twenty imports of 40000-character tracks make the file larger than 20 pages of 4096 bytes.
TEST_F(StoreTest, ADamagedFileIsReportedWithoutCrash) {
    Performance p = performance();
    p.tabGPS = trackOfLength(40000);
    for (int i = 0; i < 20; ++i) {
        p.DatePerf = p.DatePerf.addSecs(1);
        ASSERT_GT(ImportBDD(*db, p, qualification(), messages), 0);
    }
    // The connection is closed before the file is rewritten on disk.
    db.reset();
    // The first seven pages hold the schema and the roots of the six tables;
    // scramble the pages of the stored performances after them.
    QFile f(file("Strivon.db"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    ASSERT_GT(bytes.size(), 4096 * 20);
    // Every third byte from page 8 onward is overwritten, which leaves the first seven pages
    // intact.
    for (qsizetype i = 4096 * 7; i < bytes.size(); i += 3)
        bytes[i] = char(0xA5);
    f.seek(0);
    f.write(bytes);
    f.close();

    // The program no longer opens such a file (the check at open); a
    // connection made before the damage meets it in the middle of a write.
    messages.clear();
    EXPECT_FALSE(GestionDB("Base", folder(), messages, progress));
    messages.clear();
    // The import on this connection fails with SQLite code 11; it returns 0 and is reported,
    // without crashing.
    db = Database::open(file("Strivon.db"));
    EXPECT_EQ(ImportBDD(*db, performance(), qualification(), messages), 0);
    EXPECT_EQ(shown(),
              "ERR-001.111 (11) Le fichier de la base de données est endommagé dans la fonction "
              "ImportBDD de la Feuille frmMain (ligne 40)");
}

// The key 70000 is inserted directly. MajPerformance rewrites only the qualification columns:
// K_GPS keeps "1,2,3;", and the empty FCMax becomes NULL.
TEST_F(StoreTest, UpdateRewritesTheQualificationOfWideKeys) {
    db->execute("INSERT INTO STRIVON(K_PRIMAIRE, K_KEY_SPORT, K_COMMENT, K_GPS) VALUES(70000, 9, "
                "'x', '1,2,3;')");
    Qualification q = qualification();
    q.Commentaire = "L'autre";
    q.CadMax = "95";
    q.FCMax = "";
    EXPECT_TRUE(MajPerformance(*db, 70000, q, messages));
    // A successful update adds no message.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(rowOf(*db, "SELECT K_KEY_SPORT, K_KEY_LIEU, K_KEY_SOUSLIEU, K_KEY_TYPE, K_COMMENT, "
                         "K_CADMOY, K_CADMAX, K_FCMOY, K_FCMAX, K_KCAL, K_GPS FROM STRIVON"),
              (QStringList{"1", "2", "0", "3", "L'autre", "80", "95", "140", "<NULL>", "<NULL>",
                           "1,2,3;"}));

    db->execute("PRAGMA query_only = 1");
    q.Commentaire = "jamais";
    // A refused update returns false, reports ERR-001.112, and leaves the previous comment in
    // place.
    EXPECT_FALSE(MajPerformance(*db, 70000, q, messages));
    EXPECT_EQ(shown(), "ERR-001.112 (8) Écriture impossible : la base de données est en lecture "
                       "seule dans la fonction "
                       "MajPerformance de la Feuille frmMain (ligne 10)");
    EXPECT_EQ(db->scalar("SELECT K_COMMENT FROM STRIVON").toString(), "L'autre");
}
} // namespace
