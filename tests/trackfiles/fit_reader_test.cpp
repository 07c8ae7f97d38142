// The FIT reader: files written by the FIT SDK for JavaScript (an encoder
// independent of ours, tests/fixtures/trackfiles/fit/genere_fit.mjs) and files
// written byte by byte (tools/fit_writer) for the shapes and faults that
// encoder does not make.
#include "common/date_time.h"
#include "common/messages_recorder.h"
#include "common/progress.h"
#include "common/progress_recorder.h"
#include "tools/fit_writer/ecrivain_fit.h"
#include "trackfiles/fit_protocol.h"
#include "trackfiles/decode_data.h"
#include "trackfiles/fit_reader.h"
#include "trackfiles/track_format.h"
#include "trackfiles/track_readers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>

namespace {
QByteArray fixtureFit(const char* nom) {
    QFile f(QStringLiteral(STRIVON_TEST_FIXTURES "/trackfiles/fit/") + QLatin1String(nom));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nom;
    return f.readAll();
}

struct LectureFit : ::testing::Test {
    ProgressRecorder progress;
    LectureEnv env{progress, DateHeure(2026, 12, 14, 12, 0, 0)};

    PerformanceList lire(const QByteArray& octets) {
        std::optional<PerformanceList> lu = LireFIT(octets, env);
        EXPECT_TRUE(lu.has_value());
        return lu ? std::move(*lu) : PerformanceList();
    }
    // The message of a refused file; empty when it was not refused.
    QString refus(const QByteArray& octets) {
        try {
            LireFIT(octets, env);
        } catch (const RefusFIT& r) {
            return r.description;
        }
        return {};
    }
};

// What a performance read from a device's file shows.
struct SortieAttendue {
    const char* date; // stored form, local time; "" for none
    int32_t temps, distance, vitMax, kcal, fcMoy, fcMax, points;
    const char* sport;
};

void verifierSortie(const Performance& p, const SortieAttendue& a) {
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
    EXPECT_EQ(p.tabGPS.columns(), 4);
    EXPECT_EQ(p.SportAppareil, QLatin1String(a.sport));
}

struct CasFichierFit {
    const char* fichier;
    std::vector<SortieAttendue> sorties;
};

class FichiersFitDuSdk : public LectureFit, public ::testing::WithParamInterface<CasFichierFit> {};

TEST_P(FichiersFitDuSdk, DonnentLesChiffresDeLAppareil) {
    const CasFichierFit& cas = GetParam();
    const PerformanceList perfs = lire(fixtureFit(cas.fichier));
    ASSERT_EQ(perfs.size(), cas.sorties.size());
    for (size_t i = 0; i < perfs.size(); ++i) {
        SCOPED_TRACE(i);
        verifierSortie(perfs[i], cas.sorties[i]);
    }
}

// Timer time, the distance rounded to the metre (3456.78 m gives 3457),
// maximum speed in hundredths of km/h (4.321 m/s gives 1556); dates in
// Paris time, winter and summer.
INSTANTIATE_TEST_SUITE_P(
    Fit, FichiersFitDuSdk,
    ::testing::Values(
        CasFichierFit{"course.fit",
                      {{"2024-01-20 10:30:00", 11856, 3457, 1556, 234, 142, 171, 9, "running"}}},
        // Two sessions, two outings: a swim without any position (no track,
        // its figures all the same) and a ride.
        CasFichierFit{"deux_sessions.fit",
                      {{"2024-06-15 08:00:00", 6000, 500, 432, 120, 130, 150, 0, "swimming"},
                       {"2024-06-15 08:12:00", 18000, 15000, 4500, 400, 140, 165, 6, "cycling"}}},
        // No session: the laps summed, the heart rate weighted by their times
        // ((120 x 300 + 150 x 320.5) / 620.5 = 135.5 rounds to 135).
        CasFichierFit{"sans_session.fit",
                      {{"2023-09-02 09:00:00", 6205, 2100, 1260, 110, 135, 170, 4, "hiking"}}}),
    [](const ::testing::TestParamInfo<CasFichierFit>& info) {
        return QString::fromLatin1(info.param.fichier).section('.', 0, 0).toStdString();
    });

TEST_F(LectureFit, LesPointsSontArrondisAuCentMillemeDeDegreEtAuMetre) {
    const PerformanceList perfs = lire(fixtureFit("course.fit"));
    ASSERT_EQ(perfs.size(), 1u);
    const GpsTable& t = perfs[0].tabGPS;
    ASSERT_EQ(t.rows(), 9);
    // The first record: 45.18765, 5.72412, 210.4 m.
    EXPECT_EQ(t.value(1, 1), 4518765);
    EXPECT_EQ(t.value(2, 1), 572412);
    EXPECT_EQ(t.value(3, 1), 210);
    EXPECT_EQ(t.value(4, 1), 0);
    // The fifth record has no position: the fifth point is the sixth record
    // (215.9 m rounds to 216).
    EXPECT_EQ(t.value(1, 5), 4519265);
    EXPECT_EQ(t.value(3, 5), 216);
    // 45.123456 rounds to 4512346 (cut, it would be 4512345).
    EXPECT_EQ(t.value(1, 9), 4512346);
    EXPECT_EQ(t.value(2, 9), 573762);
    EXPECT_GT(t.value(4, 9), t.value(4, 8));
}

TEST_F(LectureFit, LAltitudeSimpleSertQuandIlNyAPasLEtendue) {
    const PerformanceList perfs = lire(fixtureFit("deux_sessions.fit"));
    ASSERT_EQ(perfs.size(), 2u);
    const GpsTable& t = perfs[1].tabGPS;
    ASSERT_EQ(t.rows(), 6);
    EXPECT_EQ(t.value(3, 1), 12);
    EXPECT_EQ(t.value(3, 2), 14); // 14.4 m
    EXPECT_EQ(t.value(3, 6), 24);
    EXPECT_EQ(t.value(2, 1), -125000);
}

TEST_F(LectureFit, DesFichiersEnchainesDonnentChacunLeursSorties) {
    const PerformanceList perfs =
        lire(fixtureFit("course.fit") + fixtureFit("sans_session.fit"));
    ASSERT_EQ(perfs.size(), 2u);
    verifierSortie(perfs[0], {"2024-01-20 10:30:00", 11856, 3457, 1556, 234, 142, 171, 9, "running"});
    verifierSortie(perfs[1], {"2023-09-02 09:00:00", 6205, 2100, 1260, 110, 135, 170, 4, "hiking"});
}

// --- Files written byte by byte ---

constexpr int64_t kDebut = 1700000000; // 2023-11-14 22:13:20 UTC, 23:13:20 in Paris

// Records: timestamp, latitude, longitude, enhanced altitude, heart rate, distance.
const std::vector<ChampEcrit> kChampsEnregistrement{{253, 4, TypeFIT::Uint32},
                                                    {0, 4, TypeFIT::Sint32},
                                                    {1, 4, TypeFIT::Sint32},
                                                    {78, 4, TypeFIT::Uint32},
                                                    {3, 1, TypeFIT::Uint8},
                                                    {5, 4, TypeFIT::Uint32}};
// The same without timestamp, for compressed-timestamp headers.
const std::vector<ChampEcrit> kChampsCompresses{{0, 4, TypeFIT::Sint32},
                                                {1, 4, TypeFIT::Sint32},
                                                {3, 1, TypeFIT::Uint8}};
// Session: start, timer time, distance, calories, heart rates, sport.
const std::vector<ChampEcrit> kChampsSession{{253, 4, TypeFIT::Uint32}, {2, 4, TypeFIT::Uint32},
                                             {8, 4, TypeFIT::Uint32},   {9, 4, TypeFIT::Uint32},
                                             {11, 2, TypeFIT::Uint16},  {16, 1, TypeFIT::Uint8},
                                             {17, 1, TypeFIT::Uint8},   {5, 1, TypeFIT::Enum}};

uint64_t altitudeBrute(double metres) { return uint64_t(std::llround((metres + 500) * 5)); }

// A file: a session of the given start, two records at 45 N 5 E and 45.001 N.
QByteArray fichierSimple(int64_t debut, bool grosBoutiste = false) {
    EcrivainFIT e;
    e.definir(0, 20, kChampsEnregistrement, grosBoutiste);
    e.donnees(0, {HeureFIT(debut), uint32_t(Semicercles(45)), uint32_t(Semicercles(5)),
                  altitudeBrute(300), 100, 0});
    e.donnees(0, {HeureFIT(debut + 10), uint32_t(Semicercles(45.001)), uint32_t(Semicercles(5)),
                  altitudeBrute(301), 110, 11120});
    e.definir(1, 18, kChampsSession, grosBoutiste);
    e.donnees(1, {HeureFIT(debut + 10), HeureFIT(debut), 10000, 11120, 5, 105, 110, 17});
    return e.fichier();
}

TEST_F(LectureFit, LesDefinitionsGrosBoutistesSeLisentCommeLesAutres) {
    for (const bool grosBoutiste : {false, true}) {
        SCOPED_TRACE(grosBoutiste);
        const PerformanceList perfs = lire(fichierSimple(kDebut, grosBoutiste));
        ASSERT_EQ(perfs.size(), 1u);
        verifierSortie(perfs[0], {"2023-11-14 23:13:20", 100, 111, 0, 5, 105, 110, 2, "hiking"});
        EXPECT_EQ(perfs[0].tabGPS.value(1, 2), 4500100);
        EXPECT_EQ(perfs[0].tabGPS.value(2, 2), 500000);
        EXPECT_EQ(perfs[0].tabGPS.value(3, 2), 301);
    }
}

TEST_F(LectureFit, UnEnTeteDeDouzeOctetsSansSommeDeControleSuffit) {
    EcrivainFIT e;
    e.definir(0, 20, kChampsEnregistrement);
    e.donnees(0, {HeureFIT(kDebut), uint32_t(Semicercles(45)), uint32_t(Semicercles(5)),
                  altitudeBrute(300), 100, 0});
    const PerformanceList perfs = lire(e.fichier(false));
    ASSERT_EQ(perfs.size(), 1u);
    EXPECT_EQ(perfs[0].NbPoints, 1);
}

// Records with compressed-timestamp headers (the time's low five bits in the
// header, rolling over past 31) and developer fields that only their
// declared size lets the reader skip; without session or lap, the figures
// come from the records: time from the first to the last, the last distance,
// the heart rate held from each sample to the next.
TEST_F(LectureFit, HorodatagesCompressesEtChampsDuDeveloppeur) {
    EcrivainFIT e;
    const uint32_t t0 = HeureFIT(kDebut) & ~uint32_t(0x1F); // low bits 0
    e.definir(0, 20, {{253, 4, TypeFIT::Uint32}, {3, 1, TypeFIT::Uint8}}, false, {3, 7});
    e.donnees(0, {t0 + 28, 100}); // a full time: ...28
    e.definir(1, 20, kChampsCompresses, false, {5});
    e.donnees(1, {uint32_t(Semicercles(45)), uint32_t(Semicercles(5)), 100}, 30);  // +2 s
    e.donnees(1, {uint32_t(Semicercles(45.01)), uint32_t(Semicercles(5)), 160}, 2); // +4 s, rolled over
    e.donnees(1, {uint32_t(Semicercles(45.02)), uint32_t(Semicercles(5)), 130}, 6); // +4 s
    const PerformanceList perfs = lire(e.fichier());
    ASSERT_EQ(perfs.size(), 1u);
    const Performance& p = perfs[0];
    EXPECT_EQ(p.NbPoints, 3);
    // From t0 + 28 to t0 + 38: 10 s.
    EXPECT_EQ(p.Temps, 100);
    // 100 bpm for 2 s, 100 for 4 s, 160 for 4 s: 124 bpm.
    EXPECT_EQ(p.FCMoy, 124);
    EXPECT_EQ(p.FCMax, 160);
    // No distance from the device: the track's own.
    EXPECT_EQ(p.Distance, p.tabGPS.value(4, 3));
    EXPECT_NEAR(p.Distance, 2224, 2);
    EXPECT_EQ(p.VitMax, Currency());
    EXPECT_EQ(p.SportAppareil, QString());
    const QDateTime attendu =
        QDateTime::fromSecsSinceEpoch(int64_t(t0) + 28 + kEpoqueFIT, Qt::UTC).toLocalTime();
    EXPECT_EQ(p.DatePerf, DateHeure(attendu.date(), attendu.time()));
}

TEST_F(LectureFit, UnPointSansAltitudePrendCelleDeSesVoisins) {
    EcrivainFIT e;
    e.definir(0, 20, kChampsEnregistrement);
    const auto point = [&](int i, uint64_t alt) {
        e.donnees(0, {HeureFIT(kDebut + i), uint32_t(Semicercles(45 + i * 0.001)),
                      uint32_t(Semicercles(5)), alt, 100, uint64_t(i) * 11120});
    };
    const uint64_t sans = 0xFFFFFFFF;
    point(0, sans);
    point(1, altitudeBrute(100));
    point(2, sans);
    point(3, sans);
    point(4, altitudeBrute(130));
    point(5, sans);
    const PerformanceList perfs = lire(e.fichier());
    ASSERT_EQ(perfs.size(), 1u);
    const GpsTable& t = perfs[0].tabGPS;
    ASSERT_EQ(t.rows(), 6);
    const int32_t attendues[] = {100, 100, 110, 120, 130, 130};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(t.value(3, i), attendues[i - 1]) << i;
}

// Without a maximum speed from the device, that of the track over 30 s at
// least, as for the GPX files: 11 m every 5 s and one GPS jump of 222 m in
// 5 s; the fastest 30 s hold the jump and five ordinary steps, 277 m
// (33.24 km/h), not the 160 km/h of the jump alone.
TEST_F(LectureFit, SansVitesseMaxDeLAppareilCelleDeLaTraceSurTrenteSecondes) {
    EcrivainFIT e;
    e.definir(0, 20, kChampsEnregistrement);
    double lat = 45;
    for (int i = 0; i <= 36; ++i) {
        if (i > 0)
            lat += i == 18 ? 0.002 : 0.0001;
        e.donnees(0, {HeureFIT(kDebut + 5 * i), uint32_t(Semicercles(lat)),
                      uint32_t(Semicercles(5)), altitudeBrute(300), 100, uint64_t(i) * 1100});
    }
    e.definir(1, 18, kChampsSession);
    e.donnees(1, {HeureFIT(kDebut + 180), HeureFIT(kDebut), 180000, 60000, 5, 105, 110, 1});
    const PerformanceList perfs = lire(e.fichier());
    ASSERT_EQ(perfs.size(), 1u);
    EXPECT_EQ(perfs[0].tabGPS.value(4, 2), 11);
    EXPECT_EQ(perfs[0].tabGPS.value(4, 19) - perfs[0].tabGPS.value(4, 18), 222);
    EXPECT_EQ(perfs[0].VitMax, Currency::fromInt(3324));
    EXPECT_EQ(perfs[0].Distance, 600) << "the device's distance";
}

// A start before the devices' dates (a time counted from switching on) or
// after now is no date: the outing has none rather than an invented one.
TEST_F(LectureFit, UneDateImpossibleNestPasUneDate) {
    env.maintenant = DateHeure(2023, 11, 1, 0, 0, 0);
    const PerformanceList futur = lire(fichierSimple(kDebut));
    ASSERT_EQ(futur.size(), 1u);
    EXPECT_FALSE(futur[0].DatePerf.isValid());

    EcrivainFIT e;
    e.definir(0, 18, {{2, 4, TypeFIT::Uint32}, {8, 4, TypeFIT::Uint32}});
    e.donnees(0, {1000, 60000});
    const PerformanceList relatif = lire(e.fichier());
    ASSERT_EQ(relatif.size(), 1u);
    EXPECT_FALSE(relatif[0].DatePerf.isValid());
    EXPECT_EQ(relatif[0].Temps, 600);
}

// A file may declare a field with any base type: a timer time written as a
// negative signed number, a distance as a 64-bit signed one, are no figures
// (the points' own figures stand in for them); the 64-bit sign is read.
TEST_F(LectureFit, UnChiffreNegatifOuHorsDuProfilNestPasUnChiffre) {
    EcrivainFIT e;
    e.definir(0, 20, kChampsEnregistrement);
    e.donnees(0, {HeureFIT(kDebut), uint32_t(Semicercles(45)), uint32_t(Semicercles(5)),
                  altitudeBrute(300), 100, 0});
    e.donnees(0, {HeureFIT(kDebut + 30), uint32_t(Semicercles(45.001)), uint32_t(Semicercles(5)),
                  altitudeBrute(301), 100, 11120});
    e.definir(1, 18, {{2, 4, TypeFIT::Uint32}, {8, 4, TypeFIT::Sint32}, {9, 8, 0x8E}});
    e.donnees(1, {HeureFIT(kDebut), uint32_t(-60000), uint64_t(-5)});
    const PerformanceList perfs = lire(e.fichier());
    ASSERT_EQ(perfs.size(), 1u);
    EXPECT_EQ(perfs[0].Temps, 300);
    EXPECT_EQ(perfs[0].Distance, 111);
}

// --- Refusals ---

QByteArray avecTailleDonnees(QByteArray f, uint32_t taille) {
    for (int i = 0; i < 4; ++i)
        f[4 + i] = char((taille >> (8 * i)) & 0xFF);
    const uint16_t crc = EcrivainFIT::crc(f.left(12));
    f[12] = char(crc & 0xFF);
    f[13] = char(crc >> 8);
    return f;
}

QByteArray avecCrcFichier(QByteArray f) {
    f.chop(2);
    const uint16_t crc = EcrivainFIT::crc(f);
    f += char(crc & 0xFF);
    f += char(crc >> 8);
    return f;
}

struct CasRefus {
    const char* nom;
    QByteArray (*fichier)();
    const char* raison;
};

class FichierFitRefuse : public LectureFit, public ::testing::WithParamInterface<CasRefus> {};

TEST_P(FichierFitRefuse, AvecSaRaisonEtRienDAutre) {
    const QString message = refus(GetParam().fichier());
    EXPECT_TRUE(message.startsWith(QStringLiteral("ERR-001.060 Fichier FIT endommagé : ") +
                                   QString::fromUtf8(GetParam().raison)))
        << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Fit, FichierFitRefuse,
    ::testing::Values(
        CasRefus{"vide", [] { return QByteArray(); }, "le fichier est vide"},
        CasRefus{"pas_fit",
                 [] { return QByteArray("<?xml version=\"1.0\"?><gpx></gpx>"); },
                 "en-tête de fichier FIT incorrect"},
        CasRefus{"signature",
                 [] {
                     QByteArray f = fichierSimple(kDebut);
                     f[11] = 'X';
                     return f;
                 },
                 "en-tête de fichier FIT incorrect"},
        CasRefus{"crc_en_tete",
                 [] {
                     QByteArray f = fichierSimple(kDebut);
                     f[12] = char(f[12] ^ 1);
                     return f;
                 },
                 "somme de contrôle de l'en-tête incorrecte"},
        CasRefus{"crc_fichier",
                 [] {
                     QByteArray f = fichierSimple(kDebut);
                     f[44] = char(f[44] ^ 0x10); // a latitude's byte in the first record
                     return f;
                 },
                 "somme de contrôle du fichier incorrecte"},
        CasRefus{"tronque",
                 [] { return fichierSimple(kDebut).chopped(9); },
                 "la taille des données dépasse celle du fichier"},
        CasRefus{"taille_immense",
                 [] { return avecTailleDonnees(fichierSimple(kDebut), 0xFFFFFFF0u); },
                 "la taille des données dépasse celle du fichier"},
        // The data size ends inside the last message.
        CasRefus{"message_au_dela_des_donnees",
                 [] {
                     const QByteArray f = fichierSimple(kDebut);
                     return avecCrcFichier(avecTailleDonnees(f, uint32_t(f.size() - 14 - 2 - 3)));
                 },
                 "un message dépasse la taille des données"},
        CasRefus{"sans_definition",
                 [] {
                     EcrivainFIT e;
                     e.brut(QByteArray(1, char(0x05)));
                     return e.fichier();
                 },
                 "message de données sans définition"},
        CasRefus{"architecture",
                 [] {
                     EcrivainFIT e;
                     e.brut(QByteArray::fromHex("400002140000"));
                     return e.fichier();
                 },
                 "définition de message incorrecte"},
        CasRefus{"octets_apres_le_fichier",
                 [] { return fichierSimple(kDebut) + QByteArray(3, '\0'); },
                 "en-tête de fichier FIT incorrect"}),
    [](const ::testing::TestParamInfo<CasRefus>& info) { return std::string(info.param.nom); });

// A file that is nothing but definitions, and one whose one message declares
// 255 fields of 255 bytes again and again, are read through (or refused) in
// one pass: nothing they declare is ever allocated beyond the file.
TEST_F(LectureFit, DesDefinitionsSansFinSeLisentEnUnPassage) {
    EcrivainFIT e;
    std::vector<ChampEcrit> champs;
    for (int i = 0; i < 255; ++i)
        champs.push_back({uint8_t(i), 255, TypeFIT::Octets});
    for (int k = 0; k < 2000; ++k)
        e.definir(uint8_t(k % 16), 20, champs);
    const QByteArray f = e.fichier();
    EXPECT_GT(f.size(), 1500000);
    const PerformanceList perfs = lire(f);
    EXPECT_TRUE(perfs.empty());
    // Cut: refused.
    EXPECT_FALSE(refus(f.chopped(1000)).isEmpty());
}

TEST_F(LectureFit, StopPendantLesDistancesNeRendRien) {
    progress.pressStopAtStep(1);
    EXPECT_FALSE(LireFIT(fixtureFit("course.fit"), env).has_value());
    EXPECT_FALSE(progress.open());
}

TEST(ReconnaissanceFit, ParLEnTete) {
    EXPECT_TRUE(EstFichierFIT(fixtureFit("course.fit").left(4096)));
    EXPECT_TRUE(EstFichierFIT(fichierSimple(kDebut).left(12)));
    EXPECT_FALSE(EstFichierFIT(fixtureFit("course.fit").left(11)));
    EXPECT_FALSE(EstFichierFIT(QByteArray("<?xml version=\"1.0\"?><gpx>.FIT</gpx>")));
    EXPECT_FALSE(EstFichierFIT(QByteArray()));
}

// The CRC of the protocol against its check value (CRC-16/ARC of "123456789").
TEST(CrcFit, ValeurDeControle) {
    EXPECT_EQ(CrcFIT(0, QByteArrayView("123456789")), 0xBB3D);
    EXPECT_EQ(EcrivainFIT::crc(QByteArray("123456789")), 0xBB3D);
}
} // namespace

// "Ouvrir" and strivon-cli read FIT and TCX files through the formats' table;
// a damaged FIT file is refused with its own message.
TEST(FitDansLeProgramme, ReadByTheFormatsTableAndRefusedInFrench) {
    MessagesRecorder messages;
    NullProgress progress;
    ImportEnv env(messages, progress);
    PerformanceList liste;
    ASSERT_TRUE(DecodeData(FormatFIT, STRIVON_TEST_FIXTURES "/trackfiles/fit/course.fit", liste, env));
    EXPECT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].Distance, 3457);
    ASSERT_TRUE(DecodeData(FormatTCX, STRIVON_TEST_FIXTURES "/trackfiles/tcx/deux_tours.tcx", liste,
                           env));
    EXPECT_EQ(liste.size(), 1u);
    EXPECT_TRUE(messages.empty());

    QTemporaryDir dossier;
    QFile source(STRIVON_TEST_FIXTURES "/trackfiles/fit/course.fit");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QFile coupe(dossier.filePath("coupe.fit"));
    ASSERT_TRUE(coupe.open(QIODevice::WriteOnly));
    coupe.write(source.read(300));
    coupe.close();
    EXPECT_FALSE(DecodeData(FormatFIT, coupe.fileName(), liste, env));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("ERR-001.060 Fichier FIT endommagé : "))
        << messages.last().text.toStdString();
    EXPECT_EQ(liste.size(), 1u) << "the list stays as it was";
}
