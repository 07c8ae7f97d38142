// The TCX reader and the French names of the devices' sports.
#include "common/date_time.h"
#include "common/progress_recorder.h"
#include "trackfiles/sport_appareil.h"
#include "trackfiles/tcx_reader.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
QByteArray fixtureTcx(const char* nom) {
    QFile f(QStringLiteral(STRIVON_TEST_FIXTURES "/trackfiles/tcx/") + QLatin1String(nom));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nom;
    return f.readAll();
}

struct LectureTcx : ::testing::Test {
    ProgressRecorder progress;
    LectureEnv env{progress, DateHeure(2026, 12, 14, 12, 0, 0)};

    PerformanceList lire(const QByteArray& octets) {
        std::optional<PerformanceList> lu = LireTCX(octets, env);
        EXPECT_TRUE(lu.has_value());
        return lu ? std::move(*lu) : PerformanceList();
    }
};

struct TcxAttendue {
    const char* date; // stored form, local time; "" for none
    int32_t temps, distance, vitMax, kcal, fcMoy, fcMax, points;
    const char* sport;
};

void verifierTcx(const Performance& p, const TcxAttendue& a) {
    if (*a.date)
        EXPECT_EQ(DateStockage(p.DatePerf), QLatin1String(a.date));
    else
        EXPECT_FALSE(p.DatePerf.isValid());
    EXPECT_EQ(p.Temps, a.temps);
    EXPECT_EQ(p.Distance, a.distance);
    EXPECT_EQ(p.VitMax, Currency::fromInt(a.vitMax));
    EXPECT_EQ(p.VitMoy, VitesseMoyenne(a.distance, a.temps));
    EXPECT_EQ(p.KCal, a.kcal);
    EXPECT_EQ(p.FCMoy, a.fcMoy);
    EXPECT_EQ(p.FCMax, a.fcMax);
    EXPECT_EQ(p.NbPoints, a.points);
    EXPECT_EQ(p.tabGPS.rows(), a.points);
    EXPECT_EQ(p.SportAppareil, QLatin1String(a.sport));
}

// Two laps summed: 600.4 + 540 s, 1800.6 + 1700 m (3501 m), the faster
// lap's 4.25 m/s (1530 hundredths of km/h), 150 + 140 kcal, the heart rate
// weighted by the laps' times ((140 x 600.4 + 155 x 540) / 1140.4 = 147.1).
// The activity starts on the morning the clocks went forward: 06:45:10 UTC
// is 08:45:10 in Paris.
TEST_F(LectureTcx, LesToursSontSommes) {
    const PerformanceList perfs = lire(fixtureTcx("deux_tours.tcx"));
    ASSERT_EQ(perfs.size(), 1u);
    verifierTcx(perfs[0], {"2024-03-31 08:45:10", 11404, 3501, 1530, 290, 147, 172, 3, "Running"});
    const GpsTable& t = perfs[0].tabGPS;
    // Rounded to the nearest hundred-thousandth: 48.8566123, 2.3522219.
    EXPECT_EQ(t.value(1, 1), 4885661);
    EXPECT_EQ(t.value(2, 1), 235222);
    EXPECT_EQ(t.value(3, 1), 36);
    // The second Trackpoint has no position (it counts for nothing in the
    // track); the third has no altitude: halfway between 36 and 55 m.
    EXPECT_EQ(t.value(1, 2), 4886560);
    EXPECT_GE(t.value(3, 2), 45);
    EXPECT_LE(t.value(3, 2), 46);
    EXPECT_EQ(t.value(3, 3), 55);
    EXPECT_EQ(t.value(4, 1), 0);
    EXPECT_GT(t.value(4, 3), t.value(4, 2));
}

// One performance per activity, whatever the prefix of the elements; a
// zone in the activity's Id; "Other" is no sport; a date before 1980 is no
// date. Without a maximum speed in its laps, the first takes its track's
// over 30 s at least: 11 112 m in an hour, 1111 hundredths of km/h.
TEST_F(LectureTcx, UneSortieParActivite) {
    const PerformanceList perfs = lire(fixtureTcx("deux_activites.tcx"));
    ASSERT_EQ(perfs.size(), 2u);
    verifierTcx(perfs[0], {"2010-12-24 14:00:00", 36000, 25000, 1111, 700, 0, 0, 2, "Biking"});
    EXPECT_EQ(perfs[0].tabGPS.value(1, 1), -3390000);
    EXPECT_EQ(perfs[0].tabGPS.value(2, 1), 15120000);
    EXPECT_EQ(perfs[0].tabGPS.value(3, 2), 20);
    verifierTcx(perfs[1], {"", 600, 100, 0, 5, 0, 0, 0, ""});
}

// Files a device wrote (a Garmin vívoactive HR through Garmin Connect; test
// data of another project, see the fixtures' LISEZMOI.md): the figures of
// their laps, worked out by hand from the files.
// - a paddle outing of two laps: 966.796 + 145.539 s (11 123 tenths),
//   1000 + 157.51 m (1158), the faster lap's 1.411 m/s (508 hundredths of
//   km/h), 80 + 12 kcal, (88 x 966.796 + 87 x 145.539) / 1112.335 = 87.9
//   bpm, 111 points without altitude; "Other" is no sport; 16:08:25 UTC is
//   18:08:25 in Paris;
// - a pool swim without any position: no track, its lap's figures.
TEST_F(LectureTcx, LesFichiersDUnAppareil) {
    const struct {
        const char* fichier;
        TcxAttendue attendue;
    } cas[] = {
        {"sup_activity_1.tcx", {"2022-07-16 18:08:25", 11123, 1158, 508, 92, 88, 108, 111, ""}},
        {"pool_swim-activity_1.tcx", {"2022-08-26 18:35:13", 15307, 1500, 776, 329, 0, 0, 0, ""}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        const PerformanceList perfs = lire(fixtureTcx(c.fichier));
        ASSERT_EQ(perfs.size(), 1u);
        verifierTcx(perfs[0], c.attendue);
    }
    const GpsTable t = lire(fixtureTcx("sup_activity_1.tcx"))[0].tabGPS;
    // 46.63692391477525, 16.16836273111403; the last, 46.63689751178026,
    // 16.168332304805517; no altitude anywhere: a track without altitudes.
    EXPECT_EQ(t.value(1, 1), 4663692);
    EXPECT_EQ(t.value(2, 1), 1616836);
    EXPECT_EQ(t.value(1, 111), 4663690);
    EXPECT_EQ(t.value(2, 111), 1616833);
    for (int i = 1; i <= t.rows(); ++i)
        ASSERT_EQ(t.value(3, i), 0) << i;
}

// Without lap figures, the points give the time, the last distance the
// device measured and the heart rate held from each sample to the next.
TEST_F(LectureTcx, SansChiffresDeTourLesPointsLesDonnent) {
    const QByteArray tcx =
        "<TrainingCenterDatabase><Activities><Activity Sport=\"Running\"><Lap><Track>"
        "<Trackpoint><Time>2020-05-01T10:00:00Z</Time><DistanceMeters>0</DistanceMeters>"
        "<HeartRateBpm><Value>100</Value></HeartRateBpm></Trackpoint>"
        "<Trackpoint><Time>2020-05-01T10:01:00Z</Time><DistanceMeters>250.4</DistanceMeters>"
        "<HeartRateBpm><Value>160</Value></HeartRateBpm></Trackpoint>"
        "<Trackpoint><Time>2020-05-01T10:03:00Z</Time><DistanceMeters>700.6</DistanceMeters>"
        "<HeartRateBpm><Value>130</Value></HeartRateBpm></Trackpoint>"
        "</Track></Lap></Activity></Activities></TrainingCenterDatabase>";
    const PerformanceList perfs = lire(tcx);
    ASSERT_EQ(perfs.size(), 1u);
    // 100 bpm for 60 s and 160 for 120 s: 140.
    verifierTcx(perfs[0], {"2020-05-01 12:00:00", 1800, 701, 0, 0, 140, 160, 0, "Running"});
}

TEST_F(LectureTcx, UnFichierMalFormeEstUneErreur) {
    const QByteArray coupe = fixtureTcx("deux_tours.tcx").left(900);
    EXPECT_THROW(LireTCX(coupe, env), RuntimeError);
}

TEST_F(LectureTcx, UnAutreFichierXmlNaAucuneSortie) {
    const PerformanceList perfs = lire(
        "<?xml version=\"1.0\"?><gpx version=\"1.1\"><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/>"
        "</trkseg></trk></gpx>");
    EXPECT_TRUE(perfs.empty());
}

TEST(ReconnaissanceTcx, ParSonElementRacine) {
    EXPECT_TRUE(EstFichierTCX(fixtureTcx("deux_tours.tcx").left(4096)));
    EXPECT_TRUE(EstFichierTCX(fixtureTcx("deux_activites.tcx").left(4096)));
    EXPECT_TRUE(EstFichierTCX("\xEF\xBB\xBF<!DOCTYPE x><!-- <gpx> --><TrainingCenterDatabase/>"));
    const QString utf16 = QStringLiteral("\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                         "<TrainingCenterDatabase>");
    EXPECT_TRUE(EstFichierTCX(QByteArrayView(reinterpret_cast<const char*>(utf16.utf16()),
                                             utf16.size() * 2)));
    EXPECT_FALSE(EstFichierTCX("<?xml version=\"1.0\"?><gpx><TrainingCenterDatabase/></gpx>"));
    EXPECT_FALSE(EstFichierTCX("<TrainingCenterDatabaseX/>"));
    EXPECT_FALSE(EstFichierTCX(""));
}

TEST(NomSportFrancais, LesSportsConnusEtLesAutres) {
    const struct {
        const char* mot;
        const char* nom;
    } cas[] = {
        {"running", "Course à pied"},
        {"Running", "Course à pied"},
        {"cycling", "Vélo"},
        {"Biking", "Vélo"},
        {"swimming", "Natation"},
        {"walking", "Marche"},
        {"hiking", "Randonnée"},
        {"cross_country_skiing", "Ski de fond"},
        {"Cross-country skiing", "Ski de fond"},
        {"rowing", "rowing"},
        {"alpine_skiing", "alpine skiing"},
        {"", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(NomSportFrancais(QString::fromUtf8(c.mot)), QString::fromUtf8(c.nom)) << c.mot;
}

TEST(MotSportFIT, LesNumerosDuProfil) {
    EXPECT_EQ(MotSportFIT(1), QStringLiteral("running"));
    EXPECT_EQ(MotSportFIT(2), QStringLiteral("cycling"));
    EXPECT_EQ(MotSportFIT(5), QStringLiteral("swimming"));
    EXPECT_EQ(MotSportFIT(11), QStringLiteral("walking"));
    EXPECT_EQ(MotSportFIT(12), QStringLiteral("cross_country_skiing"));
    EXPECT_EQ(MotSportFIT(17), QStringLiteral("hiking"));
    EXPECT_EQ(MotSportFIT(0), QString());   // generic
    EXPECT_EQ(MotSportFIT(254), QString()); // unknown
}
} // namespace
