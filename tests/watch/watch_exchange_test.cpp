// The whole exchange over a pseudo-terminal against the watch simulator.
//
// The program's waits (500 ms cycles, 1000 ms identification) are shortened
// here; the simulator answers within a few milliseconds, so each answer still
// falls inside the cycle it falls in at full length.
#include "common/date_time.h"
#include "common/messages_recorder.h"
#include "common/pause.h"
#include "common/progress_recorder.h"
#include "support/qt_print.h"
#include "support/watch_simulator_process.h"
#include "watch/ras.h"
#include "watch/watch_exchange.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Frame = std::vector<int>;
using Issue = ResultatReception::Issue;

// Runs the reception routine Recevoir end to end against a watch simulator process on a
// pseudo-terminal, and checks what it returns, what it tells the user and what it writes to the
// port. The fixture gives each test a temporary data folder, recorders for messages and progress,
// and hooks that log every busy change and every port label. receive points the parameters at the
// simulator's port before calling Recevoir. Each test starts a simulator with model, data and
// fault options, then checks the issue and decoded data, the messages, the debug files left in the
// folder, and the frames the simulator logged, each a baud rate followed by the bytes written.
const Frame kIdent4800{4800, 2, 0, 1, 133, 132};
// The same identification request at 57 600 baud. In every frame these tests expect, the last byte
// equals the XOR of the bytes after the leading 2: 0 ^ 1 ^ 133 = 132, 0 ^ 1 ^ 128 = 129, 0 ^ 1 ^
// 120 = 121.
const Frame kIdent57600{57600, 2, 0, 1, 133, 132};

// Two performances of a 300: the worked example (7 May 2012 08:03:09, 11 856
// tenths of a second, 10 000 m, 21 km/h at most) with two points west of
// Greenwich, and one of no duration at the origin.
const char* const kData300 = R"(
perf 2012-05-07 08:03:09 temps=11856 distance=10000 vitmax=2100
pt 45791083 -3418807
pt 45791183 -3418707
perf 2013-12-31 23:59:59 temps=0 distance=0
pt -9 9
)";

// Three performances of a 500: the first (a = 0) in two packets of two points,
// the second (a = 2) followed by an extra packet, the third after it.
const char* const kData500 = R"(
perf 2012-05-07 08:03:09 temps=11856 distance=10000 vitmax=2100 kcal=200 fcmax=170 fcmoy=140 a=0 id=5
pt 45791083 -3418807 120 1 2 3
pt 45791183 -3418707 121 65279 255 0
pt 45791283 -3418607 -5 0 0 0
perf 2012-05-08 10:00:00 temps=36000 distance=20000 a=2 id=6
pt -73567891 9 100
perf 2012-05-09 11:00:00 temps=600 distance=50 a=1 id=300
pt 5 -5 0
)";

// Two waypoints in the simulator's input format: number, latitude, longitude, value and, for the
// first, a name. The waypoint tests read back position, value and number, and never the name.
const char* const kWaypoints = R"(
wp 3 45791083 -3418807 value=7 name=MAISON
wp 12 100 -100 value=255
)";

// Fixture shared by every test. The recorders and the two logging vectors only grow during a test,
// so tests that loop over cases must clear what they later count (messages) or look only at the
// last entries (progress, occupe).
struct Exchange : ::testing::Test {
    QTemporaryDir folder;
    MessagesRecorder messages;
    ProgressRecorder progress;
    ParametresReception parametres;
    ReceptionHooks hooks;
    // One entry per call of the busy hook, as (busy, exception); a clean exchange leaves exactly
    // {true, 0} then {false, 0}.
    std::vector<std::pair<bool, int>> occupe;
    // Each port label the exchange asked to display, in order.
    std::vector<PortStrivon> labels;

    // Halving the pause scale shortens the 500 ms cycles and 1000 ms identification wait. The data
    // folder is the temporary directory, so journals and buffer dumps land where debugFile can
    // read them.
    void SetUp() override {
        setPauseScale(0.5);
        parametres.dataFolder = folder.path();
        // The hooks capture this, so they stay valid only for the fixture's lifetime;
        // ASecondPressDuringAnExchangeIsIgnored replaces occupe with its own lambda.
        hooks.occupe = [this](bool busy, int exception) { occupe.emplace_back(busy, exception); };
        hooks.afficherPort = [this](const PortStrivon& port) { labels.push_back(port); };
    }
    // Restores the full-length pauses so no other test inherits the shortened ones.
    void TearDown() override { setPauseScale(1.0); }

    // Writes the text to a fresh watchN.txt and returns its path. The counter keeps files distinct
    // when one test writes several, and the QFile closes as it goes out of scope, before the
    // simulator is started on the path.
    QString dataFile(const char* text) {
        const QString path = folder.filePath(QStringLiteral("watch%1.txt").arg(++m_files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // Sets the port before every call, so a fixture reused across loop iterations always talks to
    // the current simulator.
    ResultatReception receive(const WatchSimulatorProcess& sim) {
        parametres.portStrivon = sim.port();
        return Recevoir(parametres, messages, progress, hooks);
    }
    // Returns an empty array when the file is missing, so a following startsWith check fails
    // instead of the test crashing.
    QByteArray debugFile(const QString& name) const {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The port was left closed: another link can take it.
    void expectPortFree(const WatchSimulatorProcess& sim) {
        RAS other;
        // Opening at 4800 baud succeeds only if Recevoir closed the port; on failure the link's
        // own error text is printed.
        EXPECT_TRUE(other.ConnectPort(sim.port(), 4800)) << other.ErrorDescription().toStdString();
    }
    // After any outcome, success or not, the progress window must be closed with a final value of
    // -1, and the last busy notification must release the window with no exception.
    void expectEndedCleanly() {
        ASSERT_FALSE(progress.values().empty());
        EXPECT_EQ(progress.values().back(), -1);
        EXPECT_FALSE(progress.open());
        if (!occupe.empty()) {
            EXPECT_EQ(occupe.back(), std::make_pair(false, 0));
        }
    }

private:
    // Numbers the files written by dataFile, starting at 1.
    int m_files = 0;
};

// Counts frames that carry the single-byte 129 command with its check byte. The expected frame
// reuses f[0], so it matches at any baud rate.
int count129(const std::vector<Frame>& frames) {
    int n = 0;
    for (const Frame& f : frames)
        n += f == Frame{f[0], 2, 0, 1, 129, 128};
    return n;
}

// A 300 exchange: one identification at 4800, one 128 request, one 129. Positions come back with
// their last digit dropped, truncated toward zero: 45791083 gives 4579108 and -3418807 gives
// -341880.
TEST_F(Exchange, A300Layout27FromIdentificationToTheGpsList) {
    WatchSimulatorProcess sim({"--model", "300", "--data", dataFile(kData300)});
    const ResultatReception r = receive(sim);
    ASSERT_EQ(r.issue, Issue::Performances) << messages.texts().toStdString();
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_EQ(r.modele, QString("strivon300"));

    ASSERT_EQ(r.tabPerf.size(), 2u);
    const Performance& p = r.tabPerf[0];
    EXPECT_EQ(DateStockage(p.DatePerf), QString("2012-05-07 08:03:09"));
    EXPECT_EQ(p.Temps, 11856);
    EXPECT_EQ(p.Distance, 10000);
    // 10 000 m in 11 856 tenths of a second is 1185.6 s, about 30.36 km/h.
    EXPECT_EQ(p.VitMoy, Currency::fromRaw(303600));
    EXPECT_EQ(p.VitMax, Currency::fromInt(2100));
    ASSERT_EQ(p.NbPoints, 2);
    // A 300 point row has four columns; value(column, row) puts latitude in column 1 and longitude
    // in column 2.
    EXPECT_EQ(p.tabGPS.columns(), 4);
    EXPECT_EQ(p.tabGPS.value(1, 1), 4579108);
    EXPECT_EQ(p.tabGPS.value(2, 1), -341880);
    EXPECT_EQ(p.tabGPS.value(1, 2), 4579118);
    EXPECT_EQ(p.tabGPS.value(2, 2), -341870);
    EXPECT_EQ(DateStockage(r.tabPerf[1].DatePerf), QString("2013-12-31 23:59:59"));
    EXPECT_EQ(r.tabPerf[1].VitMoy, Currency());
    // The point -9 9 truncates to 0 in both coordinates.
    EXPECT_EQ(r.tabPerf[1].tabGPS.value(1, 1), 0);

    // Records of 40 and 32 bytes, then the end record 128 0 20.
    EXPECT_TRUE(progress.infos().contains("Données reçues : 75 octets"));
    EXPECT_EQ(progress.titles().value(0), QString("Réception des informations de performance"));
    EXPECT_TRUE(progress.titles().contains("Décodage des données"));
    // Only that some maximum was set; its value depends on the byte count.
    EXPECT_EQ(progress.max() > 0, true);
    expectEndedCleanly();
    // Busy is set once on entry and released once at the end, with no exception code.
    EXPECT_EQ(occupe, (std::vector<std::pair<bool, int>>{{true, 0}, {false, 0}}));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].labelText, "Port : " + sim.port());
    // A port that was found is shown in blue; NoPortNoExchange expects black for none.
    EXPECT_EQ(labels[0].labelRgb, 0x0000FFu);

    expectPortFree(sim);
    const auto frames = WatchSimulatorProcess::frames(sim.stop());
    EXPECT_EQ(frames, (std::vector<Frame>{
                          kIdent4800, {4800, 2, 0, 1, 128, 129}, {4800, 2, 0, 1, 129, 128}}));
}

// Layout 2.6 records are two bytes shorter than the 2.7 ones (40 to 38, 32 to 30), and VitMax
// stays at its default.
TEST_F(Exchange, A300Layout26HasNoMaximumSpeed) {
    WatchSimulatorProcess sim({"--model", "300-2.6", "--data", dataFile(kData300)});
    const ResultatReception r = receive(sim);
    ASSERT_EQ(r.issue, Issue::Performances) << messages.texts().toStdString();
    ASSERT_EQ(r.tabPerf.size(), 2u);
    EXPECT_EQ(r.tabPerf[0].VitMax, Currency());
    EXPECT_EQ(r.tabPerf[0].tabGPS.value(2, 2), -341870);
    // 38 + 30 + 3 bytes.
    EXPECT_TRUE(progress.infos().contains("Données reçues : 71 octets"));
}

// A 500 is identified only at the second speed, is asked for its list with 120, then for chosen
// performances with 128 followed by their ids.
TEST_F(Exchange, A500ListsThenAsksForThePerformancesPartByPart) {
    // One packet per part: the watch waits for 129 after each.
    WatchSimulatorProcess sim({"--model", "500", "--data", dataFile(kData500), "--packet-points",
                               "2", "--part-bytes", "1"});
    const ResultatReception r = receive(sim);
    ASSERT_EQ(r.issue, Issue::Performances) << messages.texts().toStdString();
    EXPECT_EQ(r.modele, QString("strivon500"));
    ASSERT_EQ(r.tabPerf.size(), 3u);

    const Performance& p = r.tabPerf[0];
    EXPECT_EQ(DateStockage(p.DatePerf), QString("2012-05-07 08:03:09"));
    EXPECT_EQ(p.KCal, 200);
    EXPECT_EQ(p.FCMax, 170);
    EXPECT_EQ(p.FCMoy, 140);
    EXPECT_EQ(p.VitMax, Currency::fromInt(2100));
    ASSERT_EQ(p.NbPoints, 3);
    // A 500 point row has nine columns. The three trailing values 1 2 3 of the first point come
    // back in columns 7, 9 and 8, and columns 4 to 6 stay zero.
    EXPECT_EQ(p.tabGPS.columns(), 9);
    const int point1[] = {4579108, -341880, 120, 0, 0, 0, 1, 3, 2};
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(p.tabGPS.value(c, 1), point1[c - 1]) << "column " << c;
    EXPECT_EQ(p.tabGPS.value(7, 2), 65279);
    EXPECT_EQ(p.tabGPS.value(9, 2), 255);
    EXPECT_EQ(p.tabGPS.value(3, 3), -5);
    // -73567891 loses its last digit to -7356789; a longitude of 9 truncates to 0.
    EXPECT_EQ(r.tabPerf[1].tabGPS.value(1, 1), -7356789);
    EXPECT_EQ(r.tabPerf[1].tabGPS.value(2, 1), 0);
    EXPECT_EQ(DateStockage(r.tabPerf[2].DatePerf), QString("2012-05-09 11:00:00"));
    expectEndedCleanly();

    const auto frames = WatchSimulatorProcess::frames(sim.stop());
    ASSERT_GE(frames.size(), 4u);
    EXPECT_EQ(frames[0], (Frame{4800, 2, 0, 1, 133, 132}));
    EXPECT_EQ(frames[1], kIdent57600);
    EXPECT_EQ(frames[2], (Frame{57600, 2, 0, 1, 120, 121}));
    // The list answer of 97 bytes names 0 5, 0 6 and 1 44 at its positions
    // 31-32, 62-63 and 93-94.
    EXPECT_EQ(frames[3], (Frame{57600, 2, 0, 9, 128, 0, 3, 0, 5, 0, 6, 1, 44, 164}));
    // Packets: two for the first performance, one for the second, its extra
    // packet, one for the third: five parts, each asked for by a 129, and a
    // last 129 that brings nothing.
    EXPECT_EQ(count129(frames), 6);
    // Nothing beyond the 129s is written after the performance request.
    EXPECT_EQ(frames.size(), 4u + 6u);
}

// The 700 shares the 500's data format and is told apart by the name it answers at 57 600 baud.
TEST_F(Exchange, A700IsIdentifiedAtTheSecondSpeed) {
    WatchSimulatorProcess sim({"--model", "700", "--data", dataFile(kData500)});
    const ResultatReception r = receive(sim);
    ASSERT_EQ(r.issue, Issue::Performances) << messages.texts().toStdString();
    EXPECT_EQ(r.modele, QString("strivon700"));
    EXPECT_EQ(r.tabPerf.size(), 3u);
}

// With forcage500 the first frame is the list request itself, so no 133 identification is written
// at either speed.
TEST_F(Exchange, Forcage500SkipsTheIdentification) {
    parametres.forcage500 = true;
    WatchSimulatorProcess sim({"--model", "500", "--data", dataFile(kData500)});
    const ResultatReception r = receive(sim);
    ASSERT_EQ(r.issue, Issue::Performances) << messages.texts().toStdString();
    EXPECT_EQ(r.modele, QString("strivon500"));
    EXPECT_EQ(r.tabPerf.size(), 3u);
    const auto frames = WatchSimulatorProcess::frames(sim.stop());
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0], (Frame{57600, 2, 0, 1, 120, 121}));
    for (const Frame& f : frames)
        EXPECT_NE(f, kIdent57600);
}

// 130 generated performances, one point each, with a fixed seed, so expected() can regenerate the
// same data with --dump.
TEST_F(Exchange, MoreThan126PerformancesAreAskedFor126AtATime) {
    const QStringList data{"--performances", "130", "--points", "1", "--seed", "7"};
    WatchSimulatorProcess sim(QStringList{"--model", "500"} + data);
    const ResultatReception r = receive(sim);
    ASSERT_EQ(r.issue, Issue::Performances) << messages.texts().toStdString();
    ASSERT_EQ(r.tabPerf.size(), 130u);
    // Every performance, in the order of the list.
    const QStringList expected =
        WatchSimulatorProcess::expected(QStringList{"--model", "500", "--dump"} + data)
            .filter(QRegularExpression("^perf "));
    ASSERT_EQ(expected.size(), 130);
    for (int i = 0; i < 130; ++i)
        EXPECT_EQ(expected[i].section(' ', 2, 3), DateStockage(r.tabPerf[size_t(i)].DatePerf));

    std::vector<Frame> requests;
    for (const Frame& f : WatchSimulatorProcess::frames(sim.stop()))
        if (f.size() > 5 && f[4] == 128)
            requests.push_back(f);
    ASSERT_EQ(requests.size(), 2u);
    // 2 0 255 128 0 126 ... then 2 0 11 128 0 4 ...; the generated ids run from 1000.
    EXPECT_EQ(requests[0][3], 255);
    // Length 255 = 1 (command) + 2 (count) + 126 * 2 (ids), with the count 0 126 at positions 5
    // and 6.
    EXPECT_EQ(requests[0][6], 126);
    // The first id asked for is 1000 = 3 * 256 + 232.
    EXPECT_EQ((Frame(requests[0].begin() + 7, requests[0].begin() + 9)), (Frame{3, 232}));
    EXPECT_EQ((Frame(requests[1].begin() + 1, requests[1].begin() + 8)),
              (Frame{2, 0, 11, 128, 0, 4, 4}));
    EXPECT_EQ(requests[1][8], 102); // 1126 = 4 * 256 + 102
}

// When a later request fails, the performances of the earlier ones are kept
// and the user is told which ones are missing; the first request failing keeps
// its usual outcome.
TEST_F(Exchange, ALaterRequestThatFailsKeepsWhatCameAndSaysWhatIsMissing) {
    // One fault on the second transfer, which carries performances 127 onward; the first 126
    // always arrive.
    struct Case {
        int performances;
        QStringList fault;
        // Empty when the fault makes the exchange report nothing of its own, so only the
        // missing-range warning is expected.
        QString firstMessage; // what the failure itself says first, empty when silent
        QString missing;
    };
    // The warning names the missing range (nonRecuesDe to nonRecuesA) and how many arrived; a
    // single missing performance takes the singular sentence.
    const QString incomplete130 =
        "Réception incomplète : les performances 127 à 130 n'ont pas été reçues (126 reçues sur "
        "130).";
    const Case cases[] = {
        // The second transfer cut in its first record: the decoder's report.
        {130, {"--fault", "cut", "--fault-at", "20"}, "ERR-001.138(", incomplete130},
        // The second transfer never comes.
        {130, {"--fault", "cut", "--fault-at", "0"}, {}, incomplete130},
        // The watch goes away during the second transfer.
        {130, {"--fault", "vanish", "--fault-at", "20"}, "ERR-002.020(5): Port ", incomplete130},
        {127, {"--fault", "cut", "--fault-at", "0"}, {},
         "Réception incomplète : la performance 127 n'a pas été reçue (126 reçues sur 127)."},
    };
    for (const Case& c : cases) {
        // Labels failures with the fault options, since all four cases run in one test.
        SCOPED_TRACE(c.fault.join(' ').toStdString());
        // Cleared so the count below covers only this case. progress and occupe are not cleared,
        // but expectEndedCleanly reads only their last entries.
        messages.clear();
        const QStringList data{"--performances", QString::number(c.performances), "--points", "1",
                               "--seed", "7"};
        // --fault-transfer 2 attaches the fault options to the second transfer.
        WatchSimulatorProcess sim(QStringList{"--model", "500", "--fault-transfer", "2"} + data +
                                  c.fault);
        const ResultatReception r = receive(sim);
        ASSERT_EQ(r.issue, Issue::Performances) << messages.texts().toStdString();
        ASSERT_EQ(r.tabPerf.size(), 126u);
        EXPECT_EQ(r.nonRecuesDe, 127);
        EXPECT_EQ(r.nonRecuesA, c.performances);
        const QStringList expected =
            WatchSimulatorProcess::expected(QStringList{"--model", "500", "--dump"} + data)
                .filter(QRegularExpression("^perf "));
        for (int i = 0; i < 126; ++i)
            EXPECT_EQ(expected[i].section(' ', 2, 3), DateStockage(r.tabPerf[size_t(i)].DatePerf));

        ASSERT_EQ(messages.count(), c.firstMessage.isEmpty() ? 1 : 2)
            << messages.texts().toStdString();
        if (!c.firstMessage.isEmpty()) {
            EXPECT_TRUE(messages.entries().front().text.startsWith(c.firstMessage))
                << messages.texts().toStdString();
        }
        EXPECT_EQ(messages.last().text, c.missing);
        EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
        expectEndedCleanly();
        // Ends this simulator before the next case starts its own.
        sim.stop();
    }
}

// A fault on the first transfer leaves nothing to keep: the issue is Echec, no missing range is
// set, and only the decoder's report is shown.
TEST_F(Exchange, TheFirstRequestFailingStillKeepsNothing) {
    WatchSimulatorProcess sim({"--model", "500", "--performances", "130", "--points", "1",
                               "--fault-transfer", "1", "--fault", "cut", "--fault-at", "20"});
    const ResultatReception r = receive(sim);
    EXPECT_EQ(r.issue, Issue::Echec);
    EXPECT_TRUE(r.tabPerf.empty());
    EXPECT_EQ(r.nonRecuesDe, 0);
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_TRUE(messages.last().text.startsWith("ERR-001.138("));
}

// Waypoints are asked for with 119 right after the identification, with no 129 afterwards.
TEST_F(Exchange, WaypointsOfA300AreTakenAsSent) {
    parametres.wayPoints = true;
    WatchSimulatorProcess sim({"--model", "300", "--data", dataFile(kWaypoints)});
    const ResultatReception r = receive(sim);
    ASSERT_EQ(r.issue, Issue::WayPoints) << messages.texts().toStdString();
    ASSERT_EQ(r.tabWPMontre.rows(), 2);
    // Columns: latitude, longitude, value, zero, waypoint number.
    const int first[] = {4579108, -341880, 7, 0, 3};
    const int second[] = {10, -10, 255, 0, 12};
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(r.tabWPMontre.value(c, 1), first[c - 1]);
        EXPECT_EQ(r.tabWPMontre.value(c, 2), second[c - 1]);
    }
    EXPECT_TRUE(r.tabPerf.empty());
    EXPECT_EQ(occupe, (std::vector<std::pair<bool, int>>{{true, 0}, {false, 0}}));
    const auto frames = WatchSimulatorProcess::frames(sim.stop());
    EXPECT_EQ(frames, (std::vector<Frame>{kIdent4800, {4800, 2, 0, 1, 119, 118}}));
}

// At 57 600 baud the 500 gives the same waypoint columns; -100 comes back as -10.
TEST_F(Exchange, WaypointsOfA500LoseTheirLastDigit) {
    parametres.wayPoints = true;
    WatchSimulatorProcess sim({"--model", "500", "--data", dataFile(kWaypoints)});
    const ResultatReception r = receive(sim);
    ASSERT_EQ(r.issue, Issue::WayPoints) << messages.texts().toStdString();
    EXPECT_EQ(r.modele, QString("strivon500"));
    ASSERT_EQ(r.tabWPMontre.rows(), 2);
    EXPECT_EQ(r.tabWPMontre.value(1, 1), 4579108);
    EXPECT_EQ(r.tabWPMontre.value(2, 1), -341880);
    EXPECT_EQ(r.tabWPMontre.value(2, 2), -10);
}

// A watch that answers neither the identification nor the request: the user
// is told what to check, once the port is closed and the window free again.
TEST_F(Exchange, ASilentWatchIsTakenAsA300ThenTheUserIsToldWhatToCheck) {
    // With no answer to the 4800 identification the exchange assumes a 300 and sends its 128
    // request, and never tries 57 600 baud.
    WatchSimulatorProcess sim({"--model", "500", "--fault", "silent"});
    const ResultatReception r = receive(sim);
    EXPECT_EQ(r.issue, Issue::SansReponse);
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_EQ(messages.last().text, "La montre ne répond pas : vérifiez qu'elle est allumée, "
                                    "branchée et en mode transfert, puis réessayez.");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    EXPECT_EQ(r.modele, QString("strivon300"));
    expectEndedCleanly();
    expectPortFree(sim);
    const auto frames = WatchSimulatorProcess::frames(sim.stop());
    EXPECT_EQ(frames, (std::vector<Frame>{kIdent4800, {4800, 2, 0, 1, 128, 129}}));
}

TEST_F(Exchange, AnUnknownNameAtBothSpeeds) {
    // --speed any lets the simulator answer at either speed, so both identifications receive a
    // name that matches no model.
    WatchSimulatorProcess sim({"--model", "500", "--speed", "any", "--fault", "unknown-name"});
    const ResultatReception r = receive(sim);
    EXPECT_EQ(r.issue, Issue::Echec);
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    EXPECT_EQ(messages.last().text, QString("ERR-001.135 : Type de montre non reconnu"));
    // The answer at 57 600 baud: 128, length 13, 133, "Navitrax 100", check byte.
    const QByteArray dump = debugFile("bufMontre.txt");
    // The raw answer is dumped to bufMontre.txt as decimal bytes separated by spaces, ending with
    // " \r\n".
    EXPECT_TRUE(dump.startsWith("128 0 13 133 78 97 118 105 116 114 97 120 32 49 48 48 "))
        << dump.toStdString();
    EXPECT_TRUE(dump.endsWith(" \r\n"));
    // The window is never marked busy with true, since the exchange stops at identification.
    EXPECT_TRUE(occupe.empty() || occupe.back() == std::make_pair(false, 0));
    for (const auto& o : occupe)
        EXPECT_FALSE(o.first);
    expectPortFree(sim);
    const auto frames = WatchSimulatorProcess::frames(sim.stop());
    EXPECT_EQ(frames, (std::vector<Frame>{kIdent4800, kIdent57600}));
}

// A 300 performance of 20 May: its sixth byte is 20, so a transfer cut just
// after it still reads as layout 2.7 and fails on the missing bytes.
const char* const kData300Day20 = R"(
perf 2012-05-20 08:03:09 temps=11856 distance=10000
pt 45791083 -3418807
)";

// Cuts the transfer after --fault-at bytes. The resulting report is a decoding failure shown with
// the Critical icon, and nothing decoded is kept.
TEST_F(Exchange, ATransferCutInTheMiddleIsADecodingFailure) {
    struct Case {
        const char* model;
        const char* data;
        // Byte offset at which the simulator stops sending.
        const char* faultAt;
        QString report;
    };
    const Case cases[] = {
        {"300", kData300Day20, "6",
         "ERR-001.108(5) Argument ou appel de procédure incorrect dans la fonction DecodeBuf de "
         "la Feuille frmMain (ligne "},
        // Cut elsewhere, the layout itself cannot be told.
        {"300", kData300, "30",
         "ERR-001.010 Erreur de décodage :\r\nPerformance : 0\r\nSection : Version\r\n"},
        {"500", kData500, "100",
         "ERR-001.138(5) Argument ou appel de procédure incorrect dans "
         "la fonction DecodeBuf500 de la Feuille frmMain (ligne "},
    };
    for (const Case& c : cases) {
        messages.clear();
        WatchSimulatorProcess sim({"--model", c.model, "--data", dataFile(c.data), "--fault", "cut",
                                   "--fault-at", c.faultAt});
        const ResultatReception r = receive(sim);
        EXPECT_EQ(r.issue, Issue::Echec) << c.model;
        EXPECT_TRUE(r.tabPerf.empty());
        ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
        EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
        EXPECT_TRUE(messages.last().text.startsWith(c.report)) << messages.texts().toStdString();
        expectEndedCleanly();
        // A watch that went quiet after the cut: the 129 brought nothing more.
        EXPECT_EQ(count129(WatchSimulatorProcess::frames(sim.stop())), c.model[0] == '3' ? 1 : 2);
    }
}

// Bytes sent ahead of the transfer make the header section fail to decode; buf.txt is still
// written with everything that was received.
TEST_F(Exchange, GarbageBeforeATransferFailsInTheHeaderSection) {
    WatchSimulatorProcess sim(
        {"--model", "300", "--data", dataFile(kData300), "--fault", "garbage"});
    const ResultatReception r = receive(sim);
    EXPECT_EQ(r.issue, Issue::Echec);
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_TRUE(messages.last().text.startsWith(
        "ERR-001.010 Erreur de décodage :\r\nPerformance : 0\r\nSection : En-tête\r\n"));
    // The debug file holds what came, garbage first ('A' is 65).
    EXPECT_TRUE(debugFile("buf.txt").startsWith("65 "));
}

// The waypoint decoder reports the same header failure under its own code, ERR-001.023.
TEST_F(Exchange, GarbageInsteadOfWaypoints) {
    parametres.wayPoints = true;
    WatchSimulatorProcess sim(
        {"--model", "500", "--data", dataFile(kWaypoints), "--fault", "garbage"});
    const ResultatReception r = receive(sim);
    EXPECT_EQ(r.issue, Issue::Echec);
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_TRUE(messages.last().text.startsWith(
        "ERR-001.023 Erreur de décodage :\r\nPerformance : 0\r\nSection : En-tête\r\n"));
}

// The simulator disappears during a long transfer (three performances of 100 points). The port
// loss is reported as a warning naming the port, and decoding never starts.
TEST_F(Exchange, AWatchThatVanishesMidTransferEndsWithAClearMessage) {
    WatchSimulatorProcess sim(
        {"--model", "500", "--performances", "3", "--points", "100", "--fault", "vanish"});
    const ResultatReception r = receive(sim);
    EXPECT_EQ(r.issue, Issue::Echec);
    ASSERT_GE(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_EQ(messages.entries().front().icon, Messages::Icon::Warning);
    EXPECT_EQ(messages.entries().front().text,
              "ERR-002.020(5): Port " + sim.port() + " déconnecté (montre ou câble débranché)");
    EXPECT_FALSE(progress.titles().contains("Décodage des données"));
    expectEndedCleanly();
    // stop() returns the simulator's own output, which records the disappearance.
    EXPECT_TRUE(sim.stop().contains("disparition"));
}

// Pieces of 8 bytes arrive 30 ms apart, so the answer spans several cycles, and the reception must
// keep gathering until it is complete.
TEST_F(Exchange, ASlowWatchInSmallPiecesIsReceivedWhole) {
    const QStringList data{"--performances", "2", "--points", "12", "--seed", "3"};
    // 8 bytes every 30 ms: the answer grows over several cycles.
    WatchSimulatorProcess sim(QStringList{"--model", "500", "--fault", "slow", "--piece-bytes",
                                          "8", "--piece-gap-ms", "30"} +
                              data);
    const ResultatReception r = receive(sim);
    ASSERT_EQ(r.issue, Issue::Performances) << messages.texts().toStdString();
    ASSERT_EQ(r.tabPerf.size(), 2u);
    const QStringList expected =
        WatchSimulatorProcess::expected(QStringList{"--model", "500", "--dump"} + data);
    // The last point of the second performance, as the simulator holds it.
    const QStringList last = expected.back().split(' ');
    const Performance& p = r.tabPerf[1];
    ASSERT_EQ(p.NbPoints, 12);
    EXPECT_EQ(QString::number(p.tabGPS.value(1, 12)), last[2]);
    EXPECT_EQ(QString::number(p.tabGPS.value(2, 12)), last[3]);
    // More than one cycle received something.
    QStringList counts = progress.infos().filter("Données reçues");
    counts.removeDuplicates();
    // At least three distinct running totals show the data arrived across several cycles.
    EXPECT_GT(counts.size(), 2);
}

TEST_F(Exchange, StopDuringReceptionDecodesNothingAndClosesThePort) {
    WatchSimulatorProcess sim(
        {"--model", "500", "--performances", "4", "--points", "200", "--fault", "slow"});
    // The recorder presses stop at the second progress step. The exchange must end with Arret,
    // decode nothing, show no message and still close the port.
    progress.pressStopAtStep(2);
    const ResultatReception r = receive(sim);
    EXPECT_EQ(r.issue, Issue::Arret);
    EXPECT_TRUE(r.tabPerf.empty());
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_FALSE(progress.titles().contains("Décodage des données"));
    expectEndedCleanly();
    expectPortFree(sim);
}

TEST_F(Exchange, NoPortNoExchange) {
    // getPortStrivon with an empty second argument finds no port, so the exchange stops before
    // opening anything or marking the window busy.
    hooks.chercherPort = [](const QString& setting) { return getPortStrivon(setting, {}); };
    const ResultatReception r = Recevoir(parametres, messages, progress, hooks);
    EXPECT_EQ(r.issue, Issue::Echec);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QString("ERR-001.001 Veuillez brancher la montre GPS"));
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].labelText, QString("Port : Aucun"));
    EXPECT_EQ(labels[0].labelRgb, 0x000000u);
    EXPECT_TRUE(occupe.empty());
}

TEST_F(Exchange, APortThatCannotBeOpened) {
    // A device path that does not exist gives the "introuvable" report with code 2.
    parametres.portStrivon = "/dev/strivon-absent";
    const ResultatReception r = Recevoir(parametres, messages, progress, hooks);
    EXPECT_EQ(r.issue, Issue::Echec);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              QString("ERR-002.001(2): Port /dev/strivon-absent introuvable"));
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
}

TEST_F(Exchange, APortHeldByAnotherProgram) {
    WatchSimulatorProcess sim({"--model", "300"});
    // other keeps the port open for the whole test, so Recevoir's own open fails with code 16.
    RAS other;
    ASSERT_TRUE(other.ConnectPort(sim.port(), 4800));
    const ResultatReception r = receive(sim);
    EXPECT_EQ(r.issue, Issue::Echec);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              "ERR-002.001(16): Port " + sim.port() +
                  " introuvable : il est déjà utilisé par un autre programme");
}

// A reentrant call made from the busy hook, while the first exchange holds the port, must return
// Echec silently and leave the outer exchange unaffected.
TEST_F(Exchange, ASecondPressDuringAnExchangeIsIgnored) {
    WatchSimulatorProcess sim({"--model", "300", "--data", dataFile(kData300)});
    ResultatReception nested;
    // Starts as Performances so that Echec below proves the nested call ran.
    nested.issue = Issue::Performances;
    hooks.occupe = [&](bool busy, int) {
        if (busy)
            nested = Recevoir(parametres, messages, progress, hooks);
    };
    const ResultatReception r = receive(sim);
    EXPECT_EQ(r.issue, Issue::Performances);
    EXPECT_EQ(nested.issue, Issue::Echec);
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

// In debug mode the exchange keeps a journal of the link, which the simulator
// replays as the watch that was recorded.
TEST_F(Exchange, TheDebugJournalReplaysTheSameExchange) {
    parametres.debug = true;
    {
        WatchSimulatorProcess sim({"--model", "500", "--data", dataFile(kData500)});
        ASSERT_EQ(receive(sim).issue, Issue::Performances) << messages.texts().toStdString();
    }
    const QString journal = folder.filePath("serie.log");
    ASSERT_TRUE(QFile::exists(journal));
    EXPECT_TRUE(QFile::exists(folder.filePath("buf.txt"))); // debug mode keeps the transfer too

    // Replays the journal as the recorded watch; --speed any lets the replay answer at whichever
    // speed it is asked.
    WatchSimulatorProcess replay({"--replay", journal, "--speed", "any"});
    const ResultatReception r = receive(replay);
    ASSERT_EQ(r.issue, Issue::Performances) << messages.texts().toStdString();
    EXPECT_EQ(r.modele, QString("strivon500"));
    ASSERT_EQ(r.tabPerf.size(), 3u);
    EXPECT_EQ(r.tabPerf[0].tabGPS.value(7, 2), 65279);
}

// Hand-written journals: a 500 that names itself and then says nothing more.
const char* const kNamesItselfOnly = R"(
0.000 O x 4800
0.100 W 2 0 1 133 132
2.000 R 128 0 12 133 83 116 114 105 118 111 110 32 53 48 48 99
)";

// After the name, the list request gets no answer. This ends in Echec with the plain "Aucune
// performance" message and no icon.
TEST_F(Exchange, AListRequestThatBringsNothing) {
    WatchSimulatorProcess sim({"--replay", dataFile(kNamesItselfOnly), "--speed", "any"});
    const ResultatReception r = receive(sim);
    EXPECT_EQ(r.issue, Issue::Echec);
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_EQ(messages.last().text, QString("Aucune performance"));
    EXPECT_EQ(messages.last().icon, Messages::Icon::None);
    EXPECT_EQ(occupe.back(), std::make_pair(false, 0));
}

// The waypoint request gets no answer. The failure is reported with ERR-001.125, and bufWP.txt is
// still written.
TEST_F(Exchange, AWaypointRequestThatBringsNothing) {
    parametres.wayPoints = true;
    WatchSimulatorProcess sim({"--replay", dataFile(kNamesItselfOnly), "--speed", "any"});
    const ResultatReception r = receive(sim);
    EXPECT_EQ(r.issue, Issue::Echec);
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_TRUE(messages.last().text.startsWith("ERR-001.125("));
    EXPECT_TRUE(QFile::exists(folder.filePath("bufWP.txt")));
}

// A 500 whose list answer is cut: 82 bytes round to three entries, the last of
// which lies beyond the answer. The exchange's error trap reports it.
TEST_F(Exchange, AnErrorInsideTheExchangeIsReportedAndEverythingIsReleased) {
    QByteArray journal(kNamesItselfOnly);
    // Adds the 120 list request and an answer of 128 0 78 followed by 79 zero bytes, 82 bytes in
    // all.
    journal += "3.000 W 2 0 1 120 121\n4.000 R 128 0 78";
    for (int i = 0; i < 79; ++i)
        journal += " 0";
    journal += '\n';
    WatchSimulatorProcess sim({"--replay", dataFile(journal.constData()), "--speed", "any"});
    const ResultatReception r = receive(sim);
    EXPECT_EQ(r.issue, Issue::Echec);
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
    EXPECT_EQ(messages.last().text,
              QString("ERR-001.101 9 (L'indice n'appartient pas à la sélection) dans la fonction "
                      "cmdReceive_Click de la Feuille Form1 (ligne 40)"));
    // Even after the error trap fires, the window is released and the port is closed.
    EXPECT_EQ(occupe.back(), std::make_pair(false, 0));
    expectPortFree(sim);
}

} // namespace
