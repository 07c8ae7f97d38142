// The times, heart rates and altitudes that GPX and KML files give their
// points: the outing's date, duration, speeds and heart-rate figures, and no
// date, duration or altitude invented where the file gives none.
#include "common/date_time.h"
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "trackfiles/decode_data.h"
#include "trackfiles/releves_points.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString fichierTemps(const char* nom) {
    return QStringLiteral(STRIVON_TEST_FIXTURES "/trackfiles/") + QLatin1String(nom);
}

std::vector<int32_t> altitudesDe(const Performance& p) {
    std::vector<int32_t> v;
    for (int i = 1; i <= p.tabGPS.rows(); ++i)
        v.push_back(p.tabGPS.value(3, i));
    return v;
}

struct LectureTemps : ::testing::Test {
    MessagesRecorder messages;
    ProgressRecorder progress;
    ImportEnv env{messages, progress};
    PerformanceList tabPerf;
    QTemporaryDir dossier;

    // The present moment of these readings: later times are no times.
    void SetUp() override { env.maintenant = DateHeure(2025, 3, 1, 12, 0, 0); }

    bool lire(int format, const QString& chemin) { return DecodeData(format, chemin, tabPerf, env); }
    QString ecrire(const char* nom, const QByteArray& contenu) {
        const QString chemin = dossier.filePath(QLatin1String(nom));
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return chemin;
    }
};
} // namespace

// Dates are local wall-clock times (Europe/Paris in the tests: UTC + 2 in
// summer, + 1 in winter). Speeds: VitMoy in km/h, VitMax in hundredths of km/h.
TEST_F(LectureTemps, FilesAndTheirFigures) {
    const QDateTime sansDate;
    const struct {
        int format;
        const char* fichier;
        QDateTime date;
        int32_t temps, distance;
        int64_t vitMoyBrute; // ten-thousandths of km/h
        int64_t vitMax;
        int32_t fcMoy, fcMax;
        std::vector<int32_t> altitudes;
    } cas[] = {
        // Garmin GPX 1.1: gpxtpx:hr; a point without <ele> between 100 m and
        // 300 m, half way along; the heart rate held until the next value
        // (100 for 60 s, 150 for 120 s: 133, where the plain mean is 123).
        {3, "timed_garmin.gpx", DateHeure(2021, 7, 10, 8, 0, 0), 3000, 3333, 400000, 6666, 133,
         150, {100, 200, 300, 250}},
        // GPX 1.0 in winter, ns3:hr and a plain <hr>, a time with milliseconds.
        {3, "timed_gpx10.gpx", DateHeure(2021, 1, 15, 10, 30, 0), 800, 2222, 999900, 9999, 90,
         110, {500, 520, 540}},
        // A watch whose clock was never set (1901) and a time in the future:
        // no date, no duration, no speed.
        {3, "unset_clock.gpx", sansDate, 0, 2222, 0, 0, 0, 0, {100, 110, 120}},
        // No time, no altitude: none invented.
        {3, "no_time_no_ele.gpx", sansDate, 0, 2222, 0, 0, 0, 0, {0, 0, 0}},
        // gx:Track: each <when> is the time of its coordinate.
        {2, "gx_track.kml", DateHeure(2008, 5, 17, 10, 20, 30), 600, 1111, 666600, 6666, 0, 0,
         {210, 212}},
        // The files read before keep their dates, durations and distances.
        {3, "garmin_gpx11.gpx", DateHeure(2008, 5, 17, 10, 20, 30), 6000, 2222, 133300, 1666, 120,
         120, {210, 215, -2}},
        {3, "heartrate.gpx", DateHeure(2008, 5, 17, 10, 20, 30), 21150, 1111, 18900, 6666, 0, 0,
         {210, 212}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        messages.clear();
        ASSERT_TRUE(lire(c.format, fichierTemps(c.fichier))) << messages.texts().toStdString();
        ASSERT_EQ(tabPerf.size(), 1u);
        const Performance& p = tabPerf[0];
        EXPECT_EQ(p.DatePerf, c.date);
        EXPECT_EQ(p.DatePerf.isValid(), c.date.isValid());
        EXPECT_EQ(p.Temps, c.temps);
        EXPECT_EQ(p.Distance, c.distance);
        EXPECT_EQ(p.VitMoy, Currency::fromRaw(c.vitMoyBrute));
        EXPECT_EQ(p.VitMax, Currency::fromInt(c.vitMax));
        EXPECT_EQ(p.FCMoy, c.fcMoy);
        EXPECT_EQ(p.FCMax, c.fcMax);
        EXPECT_EQ(altitudesDe(p), c.altitudes);
        EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    }
}

TEST_F(LectureTemps, TheFirstUsableTimeDatesTheOuting) {
    // The first point's clock was not set yet; the second's was.
    ASSERT_TRUE(lire(3, ecrire("a.gpx", "<gpx><trk><trkseg>"
                                        "<trkpt lat='45' lon='5'><time>1979-12-31T23:59:59</time>"
                                        "</trkpt><trkpt lat='45.01' lon='5'>"
                                        "<time>1980-01-01T00:00:00</time></trkpt>"
                                        "<trkpt lat='45.02' lon='5'><time>1980-01-01T00:01:00"
                                        "</time></trkpt></trkseg></trk></gpx>")));
    ASSERT_EQ(tabPerf.size(), 1u);
    EXPECT_EQ(tabPerf[0].DatePerf, DateHeure(1980, 1, 1, 0, 0, 0)) << "a time without zone is local";
    EXPECT_EQ(tabPerf[0].Temps, 600);
    EXPECT_EQ(tabPerf[0].VitMax, Currency::fromInt(6666)) << "1111 m in 60 s, the first point left out";

    // A time going back is left out; the duration runs from the first to the last kept.
    ASSERT_TRUE(lire(3, ecrire("b.gpx", "<gpx><trk><trkseg>"
                                        "<trkpt lat='45' lon='5'><time>2020-06-01T10:00:00Z</time>"
                                        "</trkpt><trkpt lat='45.01' lon='5'>"
                                        "<time>2020-06-01T09:00:00Z</time></trkpt>"
                                        "<trkpt lat='45.02' lon='5'><time>2020-06-01T10:02:00Z"
                                        "</time></trkpt></trkseg></trk></gpx>")));
    EXPECT_EQ(tabPerf[0].DatePerf, DateHeure(2020, 6, 1, 12, 0, 0));
    EXPECT_EQ(tabPerf[0].Temps, 1200);

    // Up to the present moment, not past it.
    env.maintenant = DateHeure(2020, 6, 1, 12, 1, 0);
    ASSERT_TRUE(lire(3, dossier.filePath("b.gpx")));
    EXPECT_EQ(tabPerf[0].DatePerf, DateHeure(2020, 6, 1, 12, 0, 0));
    EXPECT_EQ(tabPerf[0].Temps, 0) << "the last time lies a minute in the future";
}

TEST_F(LectureTemps, NoDateIsInventedForAnyFormat) {
    const struct {
        int format;
        const char* nom;
        QByteArray contenu;
    } cas[] = {
        {3, "a.gpx", "<gpx><trk><name>Sortie</name><trkseg><trkpt lat='1' lon='2'/></trkseg></trk>"
                     "</gpx>"},
        {3, "b.gpx", "<gpx><metadata><time>1899-12-30T00:00:00Z</time></metadata><trk><trkseg>"
                     "<trkpt lat='1' lon='2'><time>garbage</time></trkpt></trkseg></trk></gpx>"},
        {2, "c.kml", "<kml><Placemark><name>Sortie</name><LineString><coordinates>5,45\n5,45.01"
                     "</coordinates></LineString></Placemark></kml>"},
        {2, "d.kml", "<kml><Placemark><gx:Track><when>1901-12-13T20:45:52Z</when>"
                     "<gx:coord>5 45 0</gx:coord></gx:Track></Placemark></kml>"},
        {4, "e.csv", "5.5, 45.1,\n5.5, 45.2,\n"},
    };
    for (const auto& c : cas) {
        ASSERT_TRUE(lire(c.format, ecrire(c.nom, c.contenu))) << c.nom;
        ASSERT_EQ(tabPerf.size(), 1u);
        EXPECT_FALSE(tabPerf[0].DatePerf.isValid()) << c.nom;
        EXPECT_EQ(tabPerf[0].Temps, 0) << c.nom;
    }
}

TEST_F(LectureTemps, AltitudesFromTheNeighboursAlongTheDistance) {
    // Points 2 and 3 without <ele>: at 1111 m and 2222 m of 3333 m between
    // 100 m and 400 m; the first and last take the nearest known altitude.
    ASSERT_TRUE(lire(3, ecrire("alt.gpx", "<gpx><trk><trkseg>"
                                          "<trkpt lat='44.99' lon='5'/>"
                                          "<trkpt lat='45' lon='5'><ele>100</ele></trkpt>"
                                          "<trkpt lat='45.01' lon='5'/><trkpt lat='45.02' lon='5'/>"
                                          "<trkpt lat='45.03' lon='5'><ele>400</ele></trkpt>"
                                          "<trkpt lat='45.04' lon='5'/>"
                                          "</trkseg></trk></gpx>")));
    ASSERT_EQ(tabPerf.size(), 1u);
    EXPECT_EQ(altitudesDe(tabPerf[0]), (std::vector<int32_t>{100, 100, 200, 300, 400, 400}));

    // A track per file: one without any altitude keeps none, whatever the other has.
    ASSERT_TRUE(lire(3, ecrire("deux.gpx", "<gpx><trk><trkseg><trkpt lat='45' lon='5'>"
                                           "<ele>80</ele></trkpt><trkpt lat='45.01' lon='5'/>"
                                           "</trkseg></trk><trk><trkseg><trkpt lat='45' lon='5'/>"
                                           "<trkpt lat='45.01' lon='5'/></trkseg></trk></gpx>")));
    ASSERT_EQ(tabPerf.size(), 2u);
    EXPECT_EQ(altitudesDe(tabPerf[0]), (std::vector<int32_t>{80, 80}));
    EXPECT_EQ(altitudesDe(tabPerf[1]), (std::vector<int32_t>{0, 0}));

    // KML the same way: a tuple without its third value, a gx:coord without
    // its third; a line without any altitude has none.
    ASSERT_TRUE(lire(2, ecrire("alt.kml", "<kml><Placemark><LineString><coordinates>"
                                          "5,44.99\n5,45,100\n5,45.01\n5,45.02\n5,45.03,400\n"
                                          "5,45.04</coordinates></LineString></Placemark>"
                                          "<Placemark><gx:Track><gx:coord>5 45 0</gx:coord>"
                                          "<gx:coord>5 45.01</gx:coord><gx:coord>5 45.02 -20"
                                          "</gx:coord></gx:Track></Placemark>"
                                          "<Placemark><LineString><coordinates>5,45 5,45.01"
                                          "</coordinates></LineString></Placemark></kml>")));
    ASSERT_EQ(tabPerf.size(), 3u);
    EXPECT_EQ(altitudesDe(tabPerf[0]), (std::vector<int32_t>{100, 100, 200, 300, 400, 400}));
    EXPECT_EQ(altitudesDe(tabPerf[1]), (std::vector<int32_t>{0, -10, -20}));
    EXPECT_EQ(altitudesDe(tabPerf[2]), (std::vector<int32_t>{0, 0}));
}

namespace {
// Points along a track: one a second, dist[i] metres from the start.
GpsTable traceDistances(const std::vector<int32_t>& dist) {
    GpsTable t(4);
    t.setRows(int(dist.size()));
    for (int i = 1; i <= t.rows(); ++i)
        t.setValue(4, i, dist[size_t(i - 1)]);
    return t;
}
} // namespace

TEST(VitesseMax, OneGpsJumpGivesNoPeak) {
    // 3 m a second (10.8 km/h) for two minutes, and one jump of 184 m in 2 s
    // (331 km/h between those two points). The fastest 30 s holds the jump
    // and 28 ordinary seconds: 268 m in 30 s, 32.16 km/h.
    std::vector<int32_t> dist{0};
    std::vector<TempsPoint> temps{{1, 1'600'000'000'000}};
    int64_t ms = temps[0].ms;
    for (int s = 1; s <= 120; ++s) {
        const bool saut = s == 60;
        ms += saut ? 2000 : 1000;
        dist.push_back(dist.back() + (saut ? 184 : 3));
        temps.push_back({int(dist.size()), ms});
    }
    const GpsTable t = traceDistances(dist);
    EXPECT_EQ(VitesseMaxSur(temps, t, kDureeVitesseMaxMs), 3216);
    EXPECT_EQ(VitesseMaxSur(temps, t, 2000), 33120) << "measured over 2 s, the jump shows";
}

TEST(VitesseMax, StretchesShorterThanTheLeastGiveNothing) {
    const GpsTable t = traceDistances({0, 100, 200});
    EXPECT_EQ(VitesseMaxSur({{1, 0}, {2, 10000}, {3, 29900}}, t, kDureeVitesseMaxMs), 0);
    EXPECT_EQ(VitesseMaxSur({{1, 0}, {2, 10000}, {3, 30000}}, t, kDureeVitesseMaxMs), 2400);
    // A slow start, then a fast stretch longer than the least: the fast one
    // alone, not the whole track nor the shortest stretches around it.
    const GpsTable u = traceDistances({0, 10, 20, 1020, 2020, 2030});
    EXPECT_EQ(VitesseMaxSur({{1, 0}, {2, 60000}, {3, 120000}, {4, 160000}, {5, 200000},
                             {6, 260000}},
                            u, kDureeVitesseMaxMs),
              9000) << "2000 m in 80 s";
}

TEST(VitesseMax, ManyPointsAtOneInstantStayQuick) {
    // Half a million points at one instant then half a million 30 s later:
    // each counts once.
    const int n = 1'000'000;
    GpsTable t(4);
    t.setRows(n);
    std::vector<TempsPoint> temps;
    temps.reserve(n);
    for (int i = 1; i <= n; ++i) {
        t.setValue(4, i, i > n / 2 ? 300 : 0);
        temps.push_back({i, i > n / 2 ? 30000 : 0});
    }
    EXPECT_EQ(VitesseMaxSur(temps, t, kDureeVitesseMaxMs), 3600);
}

TEST(TempsUtilisable, FromTheStartOfGpsTimeToNow) {
    const QDateTime maintenant = DateHeure(2025, 3, 1, 12, 0, 0);
    const BornesTemps bornes(maintenant);
    EXPECT_FALSE(LireTempsUtilisable(u"1979-12-31T23:59:59", bornes));
    ASSERT_TRUE(LireTempsUtilisable(u"1980-01-01T00:00:00", bornes));
    EXPECT_FALSE(LireTempsUtilisable(u"1901-12-13T20:45:52Z", bornes));
    EXPECT_FALSE(LireTempsUtilisable(u"2025-03-01T11:00:01Z", bornes)) << "12:00:01 in Paris";
    EXPECT_FALSE(LireTempsUtilisable(u"2025-03-01T12:00:01", bornes)) << "a wall-clock reading";
    EXPECT_TRUE(LireTempsUtilisable(u"2025-03-01T12:00:00", bornes));
    EXPECT_FALSE(LireTempsUtilisable(u"2025-03-01T13:00:00.250+02:00", bornes)) << "250 ms late";
    const auto t = LireTempsUtilisable(u"2025-03-01T12:59:59.250+02:00", bornes);
    ASSERT_TRUE(t);
    EXPECT_EQ(DateLocale(*t), DateHeure(2025, 3, 1, 11, 59, 59)) << "to the second";
    EXPECT_EQ(t->ms,
              QDateTime(QDate(2025, 3, 1), QTime(10, 59, 59), Qt::UTC).toMSecsSinceEpoch() + 250);
    // Summer time: UTC + 2 in Paris.
    const auto ete = LireTempsUtilisable(u"2021-07-10T06:00:00.999Z", bornes);
    ASSERT_TRUE(ete);
    EXPECT_EQ(DateLocale(*ete), DateHeure(2021, 7, 10, 8, 0, 0));
    EXPECT_FALSE(LireTempsUtilisable(u"", bornes));
    EXPECT_FALSE(LireTempsUtilisable(u"demain", bornes));
}
