/*
 * Tests for the three transfer decoders: DecodeBuf for 300 units, DecodeBuf500 for 500/700 units,
 * and DecodeWayPoints for waypoint answers. Each test builds a transfer as a list of byte values,
 * turns it into the space-separated decimal text the decoders read, and decodes it with the
 * fixture's DecodeEnv. It then checks the filled PerformanceList or WaypointTable, the messages
 * that Signale records, the wait panel's progress and the debug files buf.txt and bufWP.txt. The
 * fixture points env at a fresh temporary folder, so debug files land there and are read back from
 * there.
 */
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "common/date_time.h"
#include "watch/decoders.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<int>;

// Writes each byte in decimal followed by one space, so {128, 0, 18} becomes "128 0 18 ". Because
// of the trailing space, tests can append literal texts such as "128 0 18 " directly after it.
QByteArray byteText(const Bytes& bytes) {
    QByteArray text;
    for (int b : bytes)
        text += QByteArray::number(b) + ' ';
    return text;
}

// Values are appended as given, not masked to a byte, so mutation and hand-made tests can also
// place out-of-range values.
void append(Bytes& to, std::initializer_list<int> bytes) { to.insert(to.end(), bytes); }

// Appends the two's complement of v, high byte first. For example, -341880 is 0xFFFAC888, which
// gives 255 250 200 136, as the layout 2.6 test asserts.
void appendLong(Bytes& to, int32_t v) {
    const uint32_t u = uint32_t(v);
    append(to, {int(u >> 24), int((u >> 16) & 255), int((u >> 8) & 255), int(u & 255)});
}

// Appends the low 16 bits, high byte first. For example, 2100 (8 * 256 + 52) gives 8 52.
void appendWord(Bytes& to, int v) { append(to, {(v >> 8) & 255, v & 255}); }

// gtest builds a new fixture for each test, so messages, progress, the list and the temporary
// folder start empty every time.
struct Decoding : ::testing::Test {
    QTemporaryDir folder;
    MessagesRecorder messages;
    ProgressRecorder progress;
    // progress is declared above env, so it is constructed before env binds to it.
    DecodeEnv env{progress};
    PerformanceList list;
    // Constructed with 5; the waypoint test expects 5 columns after decoding.
    WaypointTable waypoints{5};

    // A decoder's failure shown as the windows show it.
    Status signale(const Status& status) {
        // Turns a failed status into the recorded message. Returning the status lets one call feed
        // both EXPECT_TRUE/FALSE and the message checks.
        Signale(messages, status);
        return status;
    }

    // Without this, debug files would go to whatever folder DecodeEnv uses by default, not to the
    // folder that debugFile and debugText look in.
    void SetUp() override { env.dataFolder = folder.path(); }
    QString debugFile(const QString& name) const { return folder.path() + '/' + name; }
    QByteArray debugText(const QString& name) const {
        QFile f(debugFile(name));
        // An absent file reads as empty, so tests that expect no file use QFile::exists rather
        // than this.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Builds the text expected for a section failure that wrote its debug file: the code, the
    // performance count, the section name and the file's full path, joined by CR LF.
    QString sectionMessage(const char* code, int count, const QString& section,
                           const char* file) const {
        return QString(code) + " Erreur de décodage :\r\nPerformance : " + QString::number(count) +
               "\r\nSection : " + section +
               "\r\nUn fichier permettant de corriger l'erreur a été généré dans " +
               folder.path() + '/' + file + "\r\nMerci de le joindre à votre demande";
    }
};

// --- 300 transfers ---

// The worked record of 7 May 2012 08:03:09, 11 856 tenths, 10 000 m, with
// the given points (latitude, longitude), in layout 2.6 or 2.7.
Bytes record300(const std::vector<std::pair<int32_t, int32_t>>& points, int vitMax = -1) {
    // Bytes: 128 0 34, then the date (year 12, month 5, day 7), the time (8:03:09), the time in
    // tenths as 4 bytes (46 * 256 + 80 = 11856) and the distance as 4 bytes (39 * 256 + 16 = 10000
    // m).
    Bytes b{128, 0, 34, 12, 5, 7, 8, 3, 9, 0, 0, 46, 80, 0, 0, 39, 16};
    // Only layout 2.7 carries this word. The decoder learns the layout from the end record, 18 for
    // 2.6 and 20 for 2.7, so a record built with it must be closed with 128 0 20.
    if (vitMax >= 0)
        appendWord(b, vitMax);
    // The point count sits at indices 17 and 18 when there is no speed word. Other tests overwrite
    // those indices to announce 32 768 or 32 767 points.
    appendWord(b, int(points.size()));
    // These land at indices 19 and 20, so the first latitude starts at index 21, as the layout 2.6
    // test asserts.
    append(b, {1, 0}); // performance number, GPS position byte
    for (auto [lat, lon] : points) {
        appendLong(b, lat);
        appendLong(b, lon);
    }
    b.push_back(0); // closing byte
    return b;
}

// The list is filled before each call: an end record alone must leave it empty, and neither
// layout's end record alone counts as a failure.
TEST_F(Decoding, EndRecordAloneIsAnEmptySuccess) {
    for (const Bytes& end : {Bytes{128, 0, 18}, Bytes{128, 0, 20}}) {
        list.emplace_back();
        EXPECT_TRUE(signale(DecodeBuf(byteText(end), list, env)));
        EXPECT_TRUE(list.empty());
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(QFile::exists(debugFile("buf.txt"))) << "no debug file outside debug mode";
}

TEST_F(Decoding, WorkedRecordOfLayout26) {
    // The second latitude, -18000000, is 0xFEED5780, which gives 254 237 87 128.
    Bytes b = record300({{4579108, -341880}, {-18000000, 0}});
    append(b, {128, 0, 18});
    // The hand-made bytes of the coordinates, as sent.
    const Bytes lat{0, 69, 223, 36}, lon{255, 250, 200, 136}, lat2{254, 237, 87, 128};
    ASSERT_TRUE(std::equal(lat.begin(), lat.end(), b.begin() + 21));
    ASSERT_TRUE(std::equal(lon.begin(), lon.end(), b.begin() + 25));
    ASSERT_TRUE(std::equal(lat2.begin(), lat2.end(), b.begin() + 29));

    ASSERT_TRUE(signale(DecodeBuf(byteText(b), list, env))) << messages.texts().toStdString();
    ASSERT_EQ(list.size(), 1u);
    const Performance& p = list[0];
    EXPECT_EQ(p.DatePerf, DateHeure(2012, 5, 7, 8, 3, 9));
    EXPECT_EQ(p.Temps, 11856);
    EXPECT_EQ(p.Distance, 10000);
    // 10000 m in 1185.6 s is 8.434 m/s, that is 30.364 km/h, shown with two decimals.
    EXPECT_EQ(p.VitMoy.toPlainString(), "30.36");
    EXPECT_EQ(p.VitMax, Currency());
    EXPECT_EQ(p.NbPoints, 2);
    // A 300 record fills only latitude and longitude; columns 3 and 4 stay 0. value takes the
    // column first, then the row, both counted from 1.
    ASSERT_EQ(p.tabGPS.columns(), 4);
    ASSERT_EQ(p.tabGPS.rows(), 2);
    EXPECT_EQ(p.tabGPS.value(1, 1), 4579108);
    EXPECT_EQ(p.tabGPS.value(2, 1), -341880);
    EXPECT_EQ(p.tabGPS.value(3, 1), 0);
    EXPECT_EQ(p.tabGPS.value(4, 1), 0);
    EXPECT_EQ(p.tabGPS.value(1, 2), -18000000);
    EXPECT_EQ(p.KCal, 0);
    EXPECT_TRUE(p.Comment.isEmpty());

    // The wait panel: opened, full length as its maximum, progress as "start/length".
    EXPECT_EQ(progress.titles().value(0), "Décodage des données");
    EXPECT_EQ(progress.values().front(), 0);
    // The maximum is the length of the text in characters, not the number of bytes it encodes.
    EXPECT_EQ(progress.max(), byteText(b).size());
    EXPECT_TRUE(progress.lastInfo().endsWith('/' + QString::number(byteText(b).size())));
}

TEST_F(Decoding, Layout27CarriesTheMaximumSpeed) {
    Bytes b = record300({{1, 2}}, 8 * 256 + 52);
    append(b, {128, 0, 20});
    ASSERT_TRUE(signale(DecodeBuf(byteText(b), list, env))) << messages.texts().toStdString();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].VitMax, Currency::fromInt(2100));
    EXPECT_EQ(list[0].NbPoints, 1);
    EXPECT_EQ(list[0].tabGPS.value(2, 1), 2);
}

// A wrong first byte (12) and an unknown end record (19) both fail before any performance is
// counted. Each one writes buf.txt even though debug mode is off.
TEST_F(Decoding, SectionFailuresOf300WriteTheDebugFile) {
    struct Case {
        Bytes bytes;
        int count;
        const char* section;
    };
    Bytes version = record300({});
    append(version, {128, 0, 19});
    const std::vector<Case> cases = {
        {{12, 0, 18}, 0, "En-tête"},
        {version, 0, "Version"},
    };
    for (const Case& c : cases) {
        messages.clear();
        QFile::remove(debugFile("buf.txt"));
        const QByteArray text = byteText(c.bytes);
        EXPECT_FALSE(signale(DecodeBuf(text, list, env)));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, sectionMessage("ERR-001.010", c.count, c.section, "buf.txt"));
        EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
        EXPECT_EQ(debugText("buf.txt"), text + "\r\n");
    }
    // Non-numeric performance number and GPS position byte (hand-edited text).
    QByteArray text = byteText(record300({})) + "128 0 18 ";
    // The match starts at the space before the count's two zeros. Adding 5 lands on the
    // performance number "1", and adding 2 more lands on the GPS position byte.
    const qsizetype numberAt = text.indexOf(" 0 0 1 0 0 ") + 5; // count 0 0, then "1 0 0"
    QByteArray t1 = text;
    t1.replace(numberAt, 1, "x");
    EXPECT_FALSE(signale(DecodeBuf(t1, list, env)));
    EXPECT_EQ(messages.last().text, sectionMessage("ERR-001.010", 1, "Num perf", "buf.txt"));
    QByteArray t2 = text;
    t2.replace(numberAt + 2, 1, "y");
    EXPECT_FALSE(signale(DecodeBuf(t2, list, env)));
    EXPECT_EQ(messages.last().text, sectionMessage("ERR-001.010", 1, "Position GPS", "buf.txt"));
}

// Failures while reading values are reported with an error code, a function name and a line, and
// unlike section failures of 300 transfers they write no debug file.
TEST_F(Decoding, RunTimeFailuresOf300AreReportedWithoutDebugFile) {
    const QString words = " dans la fonction DecodeBuf de la Feuille frmMain (ligne ";
    Bytes month13 = record300({});
    month13[4] = 13;
    Bytes tooManyPoints = record300({});
    // 128 * 256 = 32768 points, one more than a signed 16-bit count holds, which is reported as an
    // overflow.
    tooManyPoints[17] = 128; // 128 x 256 points
    Bytes year100 = record300({});
    year100[3] = 100;
    struct Case {
        QByteArray text;
        QString message;
    };
    // A text cut inside a token: it still ends in "18", so the layout is
    // known, and the reading runs out inside the first point.
    QByteArray cut = byteText(record300({{1, 18}}));
    // The last "18" is the longitude's final byte. After the cut it becomes the text's last token,
    // as if closing a layout 2.6 transfer, while the closing byte and end record are gone.
    cut.truncate(cut.lastIndexOf(" 18 ") + 3);
    ASSERT_TRUE(cut.endsWith(" 0 0 0 18"));
    const std::vector<Case> cases = {
        {cut,
         "ERR-001.108(5) Argument ou appel de procédure incorrect" + words + "90)"},
        {byteText(month13) + "128 0 18 ", "ERR-001.108(13) Type incompatible" + words + "60)"},
        {byteText(year100) + "128 0 18 ", "ERR-001.108(13) Type incompatible" + words + "60)"},
        {byteText(tooManyPoints) + "128 0 18 ", "ERR-001.108(6) Dépassement de capacité" + words + "70)"},
        {"128 0 34 12 5 7 8 3 9 0 0 4x6 80 0 0 39 16 0 18 ",
         "ERR-001.108(13) Type incompatible" + words + "60)"},
    };
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_FALSE(signale(DecodeBuf(c.text, list, env)));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
    }
    EXPECT_FALSE(QFile::exists(debugFile("buf.txt")));
}

// A year byte of 7 reads as 2007, and 12 as 2012. The run-time failure test shows that 100 is
// refused.
TEST_F(Decoding, SingleDigitYearsAndTwoDigitYears) {
    Bytes b = record300({});
    b[3] = 7;
    append(b, {128, 0, 18});
    ASSERT_TRUE(signale(DecodeBuf(byteText(b), list, env)));
    EXPECT_EQ(list[0].DatePerf.date().year(), 2007);
}

// In debug mode the text is saved even after a success, in the same form as after a failure: the
// text followed by CR LF.
TEST_F(Decoding, DebugModeWritesTheTextAfterASuccess) {
    env.debug = true;
    const QByteArray text = byteText(Bytes{128, 0, 18});
    ASSERT_TRUE(signale(DecodeBuf(text, list, env)));
    EXPECT_EQ(debugText("buf.txt"), text + "\r\n");
}

// 127 * 256 + 255 = 32767 points. The decoder must fail when the text runs out, not trust the
// count.
TEST_F(Decoding, AnnouncedPointsBeyondTheTextFailCleanly) {
    // 32 767 points announced, none present: a run-time failure, not a
    // table sized from the announcement.
    Bytes b = record300({});
    b[17] = 127;
    b[18] = 255;
    append(b, {128, 0, 18});
    EXPECT_FALSE(signale(DecodeBuf(byteText(b), list, env)));
    EXPECT_TRUE(messages.last().text.startsWith("ERR-001.108(5)"));
}

// --- 500/700 transfers ---

struct Header500 {
    // a selects what follows the performance: 0 and 2 lead to different next packets in the tests
    // below, and 3 to the "En-tête inter" check. points is the announced total; t is the word
    // closing the header.
    int a = 0;
    int points = 0;
    int t = 0;
};

// The worked header: 7 May 2012 08:03:09, 11 856 tenths, 10 000 m, 200 kcal,
// 21 km/h, heart rates 170 and 140.
Bytes header500(const Header500& h) {
    // After the date and time come 6 (a), the time in tenths (11856), the distance (10000 m), kcal
    // (0 200), the maximum speed (8 52 = 2100, so 21 km/h), two heart rates and 4 zero bytes. That
    // is 25 bytes, and 31 with the last three words.
    Bytes b{12, 5, 7, 8, 3, 9, h.a, 0, 0, 46, 80, 0, 0, 39, 16, 0, 200, 8, 52, 170, 140, 0, 0, 0, 0};
    appendWord(b, h.points);
    append(b, {0, 0});
    appendWord(b, h.t);
    return b;
}

// 15 bytes per point: latitude and longitude (4 bytes each), altitude (a signed word), valueA (a
// word), valueB (a byte) and valueC (a word).
Bytes point500(int32_t lat, int32_t lon, int alt, int valueA = 0, int valueB = 0, int valueC = 0) {
    Bytes b;
    appendLong(b, lat);
    appendLong(b, lon);
    appendWord(b, alt);
    appendWord(b, valueA);
    b.push_back(valueB);
    appendWord(b, valueC);
    return b;
}

void appendBytes(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

TEST_F(Decoding, WorkedTransferOf500) {
    Bytes b{128, 0, 61};
    appendBytes(b, header500({0, 2, 1}));
    // 2 186 183 107 is 45791083, stored divided by ten as 4579108. 255 203 213 73 is -3418807,
    // stored as -341880.
    append(b, {2, 186, 183, 107, 255, 203, 213, 73, 0, 120, 0, 0, 0, 0, 0});
    append(b, {2, 186, 183, 207, 255, 203, 213, 173, 0, 121, 0, 0, 0, 0, 0});
    append(b, {0, 138});
    ASSERT_TRUE(signale(DecodeBuf500(byteText(b), list, env))) << messages.texts().toStdString();
    ASSERT_EQ(list.size(), 1u);
    const Performance& p = list[0];
    EXPECT_EQ(p.DatePerf, DateHeure(2012, 5, 7, 8, 3, 9));
    EXPECT_EQ(p.Temps, 11856);
    EXPECT_EQ(p.Distance, 10000);
    EXPECT_EQ(p.VitMoy.toPlainString(), "30.36");
    EXPECT_EQ(p.KCal, 200);
    EXPECT_EQ(p.VitMax, Currency::fromInt(2100));
    EXPECT_EQ(p.FCMax, 170);
    EXPECT_EQ(p.FCMoy, 140);
    EXPECT_EQ(p.NbPoints, 2);
    // 500 points fill 9 columns, against 4 for 300 points.
    ASSERT_EQ(p.tabGPS.columns(), 9);
    ASSERT_EQ(p.tabGPS.rows(), 2);
    const int expected[2][3] = {{4579108, -341880, 120}, {4579118, -341870, 121}};
    for (int j = 0; j < 2; ++j)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(p.tabGPS.value(c + 1, j + 1), expected[j][c]) << j << "," << c;
    EXPECT_FALSE(progress.open()) << "the panel closes on success";
    // Closing the panel is recorded as the value -1.
    EXPECT_EQ(progress.values().back(), -1);
}

TEST_F(Decoding, EndByteAloneIsAnEmptySuccessOf500) {
    list.emplace_back();
    // A lone end byte, 138, succeeds with an empty list and still opens and closes the panel.
    ASSERT_TRUE(signale(DecodeBuf500("138 ", list, env)));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(progress.values(), (std::vector<int32_t>{0, -1}));
}

TEST_F(Decoding, PointValuesAndCoordinatesOf500) {
    Bytes b{128, 0, 0};
    appendBytes(b, header500({0, 3, 2}));
    appendBytes(b, point500(45791083, -73567891, 300, 513, 7, 1027));
    // The altitude is a signed word: 255 10 is 0xFF0A, that is -246.
    appendBytes(b, point500(0, 9, 65535 - 255 + 10, 0, 0, 0)); // altitude bytes 255 10: -246
    appendBytes(b, point500(-9, -10, 0));
    append(b, {0, 138});
    ASSERT_TRUE(signale(DecodeBuf500(byteText(b), list, env))) << messages.texts().toStdString();
    const GpsTable& t = list.at(0).tabGPS;
    ASSERT_EQ(t.rows(), 3);
    EXPECT_EQ(t.value(1, 1), 4579108);
    // Coordinates are divided by ten with truncation toward zero: -73567891 becomes -7356789, -9
    // becomes 0 and -10 becomes -1.
    EXPECT_EQ(t.value(2, 1), -7356789);
    EXPECT_EQ(t.value(3, 1), 300);
    // The point's values do not land in their byte order: valueA goes to column 7, valueC to
    // column 8 and valueB to column 9. Column 4 stays 0.
    EXPECT_EQ(t.value(7, 1), 513);
    EXPECT_EQ(t.value(9, 1), 7);
    EXPECT_EQ(t.value(8, 1), 1027);
    EXPECT_EQ(t.value(4, 1), 0);
    EXPECT_EQ(t.value(1, 2), 0);
    EXPECT_EQ(t.value(2, 2), 0);
    EXPECT_EQ(t.value(3, 2), -246);
    EXPECT_EQ(t.value(1, 3), 0);
    EXPECT_EQ(t.value(2, 3), -1);
}

TEST_F(Decoding, PointsOverTwoPacketsAndTwoPerformances) {
    // First performance (a = 0): 5 points, t = 2 then 4; second performance
    // after 57 skipped bytes: 1 point.
    Bytes b{128, 1, 0};
    appendBytes(b, header500({0, 5, 2}));
    for (int k = 1; k <= 3; ++k)
        appendBytes(b, point500(k * 100, -k * 100, k));
    // Only 3 of the 5 announced points fit this packet; the decoder must continue into the next
    // packet.
    b.push_back(0); // closing byte of the first packet
    append(b, {128, 1, 0});
    Bytes repeat = header500({0, 5, 0});
    // The repeated header keeps its first 29 bytes and replaces t, here with 4.
    repeat.resize(29); // the 29 header bytes, before the new t
    appendBytes(b, repeat);
    appendWord(b, 4);
    for (int k = 4; k <= 5; ++k)
        appendBytes(b, point500(k * 100, -k * 100, k));
    b.push_back(0);
    // After a performance with a of 0, this packet's first 57 bytes are skipped before the second
    // performance's header.
    append(b, {128, 0, 99});
    for (int s = 0; s < 57; ++s)
        b.push_back(77);
    Bytes second = header500({0, 1, 0});
    second[0] = 13; // 2013
    appendBytes(b, second);
    appendBytes(b, point500(12340, 56780, 9));
    append(b, {0, 138});

    ASSERT_TRUE(signale(DecodeBuf500(byteText(b), list, env))) << messages.texts().toStdString();
    ASSERT_EQ(list.size(), 2u);
    ASSERT_EQ(list[0].tabGPS.rows(), 5);
    for (int k = 1; k <= 5; ++k) {
        // Latitudes k * 100 read back as k * 10 across both packets, showing that the points were
        // joined in order.
        EXPECT_EQ(list[0].tabGPS.value(1, k), k * 10);
        EXPECT_EQ(list[0].tabGPS.value(3, k), k);
    }
    EXPECT_EQ(list[1].DatePerf.date().year(), 2013);
    EXPECT_EQ(list[1].tabGPS.value(2, 1), 5678);
}

TEST_F(Decoding, ExtraPacketAfterAPerformanceWithAOfTwo) {
    Bytes b{128, 0, 0};
    appendBytes(b, header500({2, 1, 0}));
    appendBytes(b, point500(100, 200, 3));
    b.push_back(0);
    // With a of 2, a packet of length L follows: 128, L as a word, L bytes and a closing byte. The
    // next performance is not preceded by 57 bytes.
    append(b, {128, 0, 4, 1, 2, 3, 4, 0}); // extra packet: L = 4, 4 bytes, closing byte
    append(b, {128, 0, 0});                // next performance, no 57 bytes
    appendBytes(b, header500({0, 1, 0}));
    appendBytes(b, point500(300, 400, 5));
    append(b, {0, 138});
    ASSERT_TRUE(signale(DecodeBuf500(byteText(b), list, env))) << messages.texts().toStdString();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].tabGPS.value(1, 1), 30);

    // Anything but 128 or 138 after such a performance.
    Bytes bad{128, 0, 0};
    // A performance with a of 3 and no points must be followed by 128 or 138. Here 127 fails,
    // reported against performance 1.
    appendBytes(bad, header500({3, 0, 0}));
    append(bad, {0, 127});
    EXPECT_FALSE(signale(DecodeBuf500(byteText(bad), list, env)));
    EXPECT_EQ(messages.last().text, sectionMessage("ERR-001.010", 1, "En-tête inter", "buf.txt"));
    // The end byte there ends the transfer.
    bad.back() = 138;
    EXPECT_TRUE(signale(DecodeBuf500(byteText(bad), list, env)));
}

TEST_F(Decoding, FailuresOf500) {
    EXPECT_FALSE(signale(DecodeBuf500("129 0 0 ", list, env)));
    EXPECT_EQ(messages.last().text, sectionMessage("ERR-001.010", 0, "En-tête", "buf.txt"));
    // The debug file records the whole text received, with CR LF appended.
    EXPECT_EQ(debugText("buf.txt"), "129 0 0 \r\n");

    QFile::remove(debugFile("buf.txt"));
    Bytes cut{128, 0, 0};
    appendBytes(cut, header500({0, 2, 1}));
    appendBytes(cut, point500(1, 2, 3));
    const QByteArray text = byteText(cut);
    // Two points are announced but one is present and no end follows. Unlike 300 run-time
    // failures, this failure names the debug file it wrote.
    EXPECT_FALSE(signale(DecodeBuf500(text, list, env)));
    EXPECT_EQ(messages.last().text,
              "ERR-001.138(5) Argument ou appel de procédure incorrect dans la fonction "
              "DecodeBuf500 de la Feuille frmMain (ligne 80)\r\nUn fichier permettant de corriger "
              "l'erreur a été généré dans " +
                  folder.path() + "/buf.txt\r\nMerci de le joindre à votre demande");
    EXPECT_EQ(debugText("buf.txt"), text + "\r\n");
}

// A debug file that cannot be written (no such folder, a full disk, a folder
// in its place) is not said to be generated: the report says it could not be
// written, and nothing else changes.
TEST_F(Decoding, ADebugFileThatCannotBeWrittenIsNotSaidToBeGenerated) {
    struct Case {
        const char* what;
        QString folder;
    };
    const QString full = folder.path() + "/full";
    ASSERT_TRUE(QDir(folder.path()).mkpath("full"));
    // /dev/full is used only where it exists. Writes through links to it fail as if the disk were
    // full.
    const bool devFull = QFile::exists("/dev/full");
    if (devFull) {
        ASSERT_TRUE(QFile::link("/dev/full", full + "/buf.txt"));
        ASSERT_TRUE(QFile::link("/dev/full", full + "/bufWP.txt"));
    }
    const QString blocked = folder.path() + "/blocked";
    // Folders named like the debug files make those paths impossible to open as files.
    ASSERT_TRUE(QDir(blocked).mkpath("buf.txt"));
    ASSERT_TRUE(QDir(blocked).mkpath("bufWP.txt"));
    std::vector<Case> cases{{"no such folder", folder.path() + "/absent"},
                            {"a folder in its place", blocked}};
    if (devFull)
        cases.push_back({"a full disk", full});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.dataFolder = c.folder;
        const QString notWritten =
            "\r\nLe fichier permettant de corriger l'erreur n'a pas pu être écrit dans " +
            c.folder + '/';
        messages.clear();
        // These four calls fail in turn: the 300 header, the 500 header, the waypoint header (120)
        // and a waypoint answer cut after its header. Each one tries to write its debug file.
        EXPECT_FALSE(signale(DecodeBuf("12 0 18 ", list, env)));
        EXPECT_FALSE(signale(DecodeBuf500("129 0 0 ", list, env)));
        EXPECT_FALSE(signale(DecodeWayPoints("120 0 0 5 ", "strivon300", waypoints, env)));
        EXPECT_FALSE(signale(DecodeWayPoints("119 0 0 ", "strivon300", waypoints, env)));
        ASSERT_EQ(messages.count(), 4);
        const QString section = "Performance : 0\r\nSection : En-tête";
        EXPECT_EQ(messages.entries()[0].text,
                  "ERR-001.010 Erreur de décodage :\r\n" + section + notWritten + "buf.txt");
        EXPECT_EQ(messages.entries()[1].text,
                  "ERR-001.010 Erreur de décodage :\r\n" + section + notWritten + "buf.txt");
        EXPECT_EQ(messages.entries()[2].text,
                  "ERR-001.023 Erreur de décodage :\r\n" + section + notWritten + "bufWP.txt");
        EXPECT_TRUE(messages.entries()[3].text.startsWith("ERR-001.125("));
        EXPECT_TRUE(messages.entries()[3].text.endsWith(notWritten + "bufWP.txt"))
            << messages.entries()[3].text.toStdString();
        for (const auto& m : messages.entries())
            EXPECT_FALSE(m.text.contains("généré"));

        // In debug mode a success still succeeds, silently.
        env.debug = true;
        // A success in debug mode returns true and adds no message, even though its debug file
        // cannot be written.
        EXPECT_TRUE(signale(DecodeBuf("128 0 18 ", list, env)));
        env.debug = false;
        EXPECT_EQ(messages.count(), 4);
    }
}

TEST_F(Decoding, NoDebugFileWhenNoneMayBeWritten) {
    // debugFiles off outweighs debug mode: no file is written, even after a success, and failure
    // messages end after the section.
    env.debugFiles = false;
    env.debug = true;
    EXPECT_FALSE(signale(DecodeBuf("12 0 18 ", list, env)));
    EXPECT_EQ(messages.last().text,
              "ERR-001.010 Erreur de décodage :\r\nPerformance : 0\r\nSection : En-tête");
    EXPECT_TRUE(signale(DecodeBuf("128 0 18 ", list, env)));
    EXPECT_TRUE(signale(DecodeWayPoints("119 0 0 119 ", "strivon300", waypoints, env)));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// --- Waypoint answers ---

Bytes waypointRecord(int numberChar, int value, int32_t lat, int32_t lon) {
    // 18 bytes: two header characters, the character holding the number, six bytes, the value
    // byte, then the latitude and the longitude.
    Bytes b{87, 80, numberChar, 1, 2, 3, 4, 5, 6, value};
    appendLong(b, lat);
    appendLong(b, lon);
    return b;
}

TEST_F(Decoding, WaypointsOf300And500Units) {
    Bytes b{119, 0, 36};
    appendBytes(b, waypointRecord(51, 200, 4579108, -341880));
    appendBytes(b, waypointRecord(48, 0, -1, 7));
    // The check byte is read but not verified here: 99 is accepted.
    b.push_back(99); // check byte
    ASSERT_TRUE(signale(DecodeWayPoints(byteText(b), "strivon300", waypoints, env)))
        << messages.texts().toStdString();
    ASSERT_EQ(waypoints.rows(), 2);
    ASSERT_EQ(waypoints.columns(), 5);
    // The number comes from a character code: 51 reads as 3, and 48 as 0.
    EXPECT_EQ(waypoints.value(5, 1), 3);
    EXPECT_EQ(waypoints.value(3, 1), 200);
    EXPECT_EQ(waypoints.value(1, 1), 4579108);
    EXPECT_EQ(waypoints.value(2, 1), -341880);
    EXPECT_EQ(waypoints.value(4, 1), 0);
    EXPECT_EQ(waypoints.value(5, 2), 0);

    ASSERT_TRUE(signale(DecodeWayPoints(byteText(b), "strivon500", waypoints, env)));
    // 500 units store coordinates in tenths, so they are divided by ten with truncation (-1
    // becomes 0). 300 units keep them as sent.
    EXPECT_EQ(waypoints.value(1, 1), 457910);
    EXPECT_EQ(waypoints.value(2, 1), -34188);
    EXPECT_EQ(waypoints.value(1, 2), 0);
    EXPECT_TRUE(progress.values().empty()) << "the waypoint decoder leaves the panel alone";
}

TEST_F(Decoding, WaypointAnswerEnds) {
    // A header followed by one more byte, with no records, decodes to an empty table.
    ASSERT_TRUE(signale(DecodeWayPoints("119 0 0 5 ", "strivon300", waypoints, env)));
    EXPECT_EQ(waypoints.rows(), 0);
    Bytes b{119, 0, 0};
    appendBytes(b, waypointRecord(49, 1, 10, 20));
    // A second 119 ends the records; the bytes after it are not read as a record.
    append(b, {119, 5, 5});
    ASSERT_TRUE(signale(DecodeWayPoints(byteText(b), "strivon700", waypoints, env)));
    EXPECT_EQ(waypoints.rows(), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Decoding, WaypointFailures) {
    EXPECT_FALSE(signale(DecodeWayPoints("120 0 0 5 ", "strivon300", waypoints, env)));
    EXPECT_EQ(messages.last().text, sectionMessage("ERR-001.023", 0, "En-tête", "bufWP.txt"));
    EXPECT_EQ(debugText("bufWP.txt"), "120 0 0 5 \r\n");

    QFile::remove(debugFile("bufWP.txt"));
    // A waypoint answer that stops right after its header is a run-time failure, and it still
    // writes bufWP.txt.
    EXPECT_FALSE(signale(DecodeWayPoints("119 0 0 ", "strivon300", waypoints, env)));
    EXPECT_EQ(messages.last().text,
              "ERR-001.125(5) Argument ou appel de procédure incorrect dans la fonction "
              "DecodeWayPoints de la Feuille frmMain (ligne 30)\r\nUn fichier permettant de "
              "corriger l'erreur a été généré dans " +
                  folder.path() + "/bufWP.txt\r\nMerci de le joindre à votre demande");
    EXPECT_EQ(debugText("bufWP.txt"), "119 0 0 \r\n");

    QByteArray text = byteText(Bytes{119, 0, 0, 87, 80, 51, 1, 2, 3, 4, 5, 6, 9, 0, 0, 0, 1, 0, 0, 0, 2, 0});
    QByteArray bad = text;
    // Corrupting one header character names its position within the record's header.
    bad.replace(" 2 3 4 ", " 2 z 4 "); // header character 5 (byte 6 of the record)
    EXPECT_FALSE(signale(DecodeWayPoints(bad, "strivon300", waypoints, env)));
    EXPECT_EQ(messages.last().text,
              sectionMessage("ERR-001.023", 1, "5ème caractère En-tête", "bufWP.txt"));
    bad = text;
    bad.replace(" 80 ", " P ");
    EXPECT_FALSE(signale(DecodeWayPoints(bad, "strivon300", waypoints, env)));
    EXPECT_EQ(messages.last().text,
              sectionMessage("ERR-001.023", 1, "2ème caractère En-tête", "bufWP.txt"));
}

// --- Any input ends in a success or a message ---

TEST_F(Decoding, RandomAndMutatedTextsNeverEscape) {
    // A fixed seed makes every run replay the same 3000 mutated texts.
    std::mt19937 random(1234);
    Bytes valid500{128, 0, 0};
    appendBytes(valid500, header500({2, 3, 1}));
    for (int k = 0; k < 2; ++k)
        appendBytes(valid500, point500(k, k, k));
    append(valid500, {0, 128, 0, 0});
    appendBytes(valid500, header500({2, 3, 2}));
    appendBytes(valid500, point500(1, 1, 1));
    // This second performance has a of 2, so the extra packet 128 0 2 5 5 0 follows it before the
    // end byte 138.
    append(valid500, {0, 128, 0, 2, 5, 5, 0, 138});
    Bytes valid300 = record300({{1, 2}, {3, 4}});
    append(valid300, {128, 0, 18});

    for (int round = 0; round < 3000; ++round) {
        Bytes b = (round % 2) ? valid500 : valid300;
        const int mutations = 1 + int(random() % 4);
        for (int m = 0; m < mutations; ++m) {
            // b is never empty here, because an emptied list is refilled with one byte below.
            const size_t at = random() % b.size();
            switch (random() % 3) {
            case 0:
                b[at] = int(random() % 256);
                break;
            case 1:
                b.erase(b.begin() + long(at));
                break;
            default:
                b.insert(b.begin() + long(at), int(random() % 256));
            }
            if (b.empty())
                b.push_back(0);
        }
        QByteArray text = byteText(b);
        // Every seventh text loses up to four characters, which can cut a token in half.
        if (round % 7 == 0)
            text.chop(int(random() % 5));
        // Every text goes to all three decoders. The test passes as long as each call returns a
        // status instead of throwing or crashing.
        signale(DecodeBuf(text, list, env));
        signale(DecodeBuf500(text, list, env));
        signale(DecodeWayPoints(text, "strivon500", waypoints, env));
    }
    SUCCEED();
}

} // namespace
