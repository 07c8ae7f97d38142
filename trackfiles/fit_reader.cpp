#include "trackfiles/fit_reader.h"

#include "trackfiles/file_text.h"
#include "trackfiles/fit_protocol.h"
#include "trackfiles/sortie_appareil.h"
#include "trackfiles/sport_appareil.h"

#include <QBuffer>

#include <algorithm>
#include <cstring>

namespace {
// Global message numbers and field numbers of the FIT profile.
constexpr uint16_t kSession = 18;
constexpr uint16_t kTour = 19;
constexpr uint16_t kEnregistrement = 20;

// Where a session and a lap keep the same figures.
struct ChampsChiffres {
    uint8_t debut, tempsEcoule, tempsChrono, distance, kcal, fcMoy, fcMax, vitMax, vitMaxEtendue,
        sport;
};
constexpr ChampsChiffres kChampsSession{2, 7, 8, 9, 11, 16, 17, 15, 125, 5};
constexpr ChampsChiffres kChampsTour{2, 7, 8, 9, 11, 15, 16, 14, 111, 25};

constexpr uint8_t kLatitude = 0, kLongitude = 1, kAltitude = 2, kFc = 3, kDistance = 5,
                  kAltitudeEtendue = 78;

constexpr qint64 kBloc = 1 << 16;

// A FIT time as an instant; nothing for a time counted from the device's
// start rather than a date.
std::optional<int64_t> instantFIT(std::optional<int64_t> t) {
    if (!t || *t < kHorodatageMinFIT || *t > 0xFFFFFFFF)
        return std::nullopt;
    return *t + kEpoqueFIT;
}

struct Chiffres {
    ChiffresAppareil chiffres;
    std::optional<int64_t> debutFenetre; // from when its records are its own
    QString sport;
};

// A figure of the profile's unsigned types: a field written as another
// type (a file may declare any) counts only within 32 bits unsigned.
std::optional<int64_t> chiffre(const MessageFIT& m, uint8_t champ) {
    const std::optional<int64_t> v = m.entier(champ);
    if (!v || *v < 0 || *v > 0xFFFFFFFF)
        return std::nullopt;
    return v;
}

Chiffres lireChiffres(const MessageFIT& m, const ChampsChiffres& f) {
    Chiffres c;
    ChiffresAppareil& a = c.chiffres;
    a.debut = instantFIT(m.entier(f.debut));
    a.tempsMs = chiffre(m, f.tempsChrono);
    a.distanceCm = chiffre(m, f.distance);
    a.kcal = chiffre(m, f.kcal);
    a.fcMoy = chiffre(m, f.fcMoy);
    a.fcMax = chiffre(m, f.fcMax);
    a.vitMaxMmS = chiffre(m, f.vitMaxEtendue);
    if (!a.vitMaxMmS)
        a.vitMaxMmS = chiffre(m, f.vitMax);
    c.debutFenetre = a.debut;
    // Without its start time: its end less its elapsed time.
    const std::optional<int64_t> fin = instantFIT(m.horodatage());
    const std::optional<int64_t> ecoule = chiffre(m, f.tempsEcoule);
    if (!c.debutFenetre && fin && ecoule)
        c.debutFenetre = *fin - *ecoule / 1000;
    if (const std::optional<int64_t> s = m.entier(f.sport))
        c.sport = MotSportFIT(*s);
    return c;
}

// What one FIT file of a chain holds.
struct ContenuFichier {
    std::vector<Chiffres> sessions;
    std::vector<Chiffres> tours;
    std::vector<PointAppareil> points;
};

std::vector<SortieAppareil> sorties(ContenuFichier& c);

// Gathers the sessions, laps and records of the messages as they come; at
// the end of each file of a chain, its outings.
class Collecte final : public RecepteurFIT {
public:
    ContenuFichier fichier;
    std::vector<SortieAppareil> lues;

    void finFichier() override {
        for (SortieAppareil& s : sorties(fichier))
            lues.push_back(std::move(s));
        fichier = ContenuFichier();
    }

    void message(const MessageFIT& m) override {
        switch (m.global()) {
        case kEnregistrement:
            enregistrement(m);
            break;
        case kSession:
            fichier.sessions.push_back(lireChiffres(m, kChampsSession));
            break;
        case kTour:
            fichier.tours.push_back(lireChiffres(m, kChampsTour));
            break;
        default:
            break;
        }
    }

private:
    void enregistrement(const MessageFIT& m) {
        PointAppareil p;
        if (const std::optional<int64_t> t = instantFIT(m.horodatage()))
            p.instant = *t;
        const std::optional<int64_t> lat = m.entier(kLatitude);
        const std::optional<int64_t> lon = m.entier(kLongitude);
        if (lat && lon) {
            // Semicircles: 2^31 of them make 180 degrees.
            const std::optional<int32_t> la = CoordonneeAppareil(double(*lat) * 180.0 / 2147483648.0);
            const std::optional<int32_t> lo = CoordonneeAppareil(double(*lon) * 180.0 / 2147483648.0);
            if (la && lo && std::abs(*la) <= 9000000) {
                p.aPosition = true;
                p.lat = *la;
                p.lon = *lo;
            }
        }
        std::optional<int64_t> alt = m.entier(kAltitudeEtendue);
        if (!alt)
            alt = m.entier(kAltitude);
        if (alt) {
            p.aAltitude = true;
            p.altitude = float(double(*alt) / 5.0 - 500.0);
        }
        if (const std::optional<int64_t> fc = m.entier(kFc); fc && *fc > 0 && *fc < 256)
            p.fc = uint8_t(*fc);
        if (const std::optional<int64_t> d = m.entier(kDistance))
            p.distance = float(double(*d) / 100.0);
        fichier.points.push_back(p);
    }
};

// The index of the session an instant belongs to: the last one started at
// or before it (the first for what comes before them all).
size_t sessionDe(const std::vector<int64_t>& debuts, int64_t instant) {
    const auto it = std::upper_bound(debuts.begin(), debuts.end(), instant);
    return it == debuts.begin() ? 0 : size_t(it - debuts.begin() - 1);
}

// One outing per session, each with the laps and records of its time; a
// file without session makes one outing of all its laps and records.
std::vector<SortieAppareil> sorties(ContenuFichier& c) {
    std::vector<SortieAppareil> s;
    if (c.sessions.empty()) {
        SortieAppareil seule;
        for (const Chiffres& t : c.tours) {
            seule.tours.push_back(t.chiffres);
            if (seule.sport.isEmpty())
                seule.sport = t.sport;
        }
        seule.points = std::move(c.points);
        if (!seule.points.empty() || !seule.tours.empty())
            s.push_back(std::move(seule));
        return s;
    }
    // Sessions in the order of their starts; one without a start has no
    // record of its own, unless it is the only one.
    std::stable_sort(c.sessions.begin(), c.sessions.end(), [](const Chiffres& a, const Chiffres& b) {
        return a.debutFenetre.value_or(std::numeric_limits<int64_t>::max()) <
               b.debutFenetre.value_or(std::numeric_limits<int64_t>::max());
    });
    std::vector<int64_t> debuts;
    for (const Chiffres& session : c.sessions) {
        SortieAppareil sortie;
        sortie.chiffres = session.chiffres;
        sortie.sport = session.sport;
        s.push_back(std::move(sortie));
        if (session.debutFenetre)
            debuts.push_back(*session.debutFenetre);
    }
    if (debuts.size() <= 1) {
        s.front().points = std::move(c.points);
        for (const Chiffres& t : c.tours)
            s.front().tours.push_back(t.chiffres);
    } else {
        // A record without time goes with the one before it.
        int64_t dernier = std::numeric_limits<int64_t>::min();
        for (const PointAppareil& p : c.points) {
            if (p.instant != PointAppareil::kSansInstant)
                dernier = p.instant;
            s[sessionDe(debuts, dernier)].points.push_back(p);
        }
        std::vector<PointAppareil>().swap(c.points);
        for (const Chiffres& t : c.tours)
            s[sessionDe(debuts, t.debutFenetre.value_or(std::numeric_limits<int64_t>::min()))]
                .tours.push_back(t.chiffres);
    }
    return s;
}
} // namespace

bool EstFichierFIT(QByteArrayView debut) {
    return debut.size() >= 12 && uint8_t(debut[0]) >= 12 &&
           std::memcmp(debut.data() + 8, ".FIT", 4) == 0;
}

std::optional<PerformanceList> LireFIT(QIODevice& fichier, LectureEnv& env) {
    env.ligne = 20;
    Collecte collecte;
    DecodeurFIT decodeur(collecte);
    if (!fichier.isSequential()) {
        decodeur.annoncerTaille(fichier.size() - fichier.pos());
        // Room for the records a device's file usually holds.
        collecte.fichier.points.reserve(size_t(std::max<qint64>(0, fichier.size() / 64)));
    }
    QByteArray bloc(kBloc, Qt::Uninitialized);
    for (;;) {
        const qint64 lu = fichier.read(bloc.data(), kBloc);
        if (lu < 0)
            throw RuntimeError::accesFichier();
        if (lu == 0)
            break;
        decodeur.ajouter(QByteArrayView(bloc.constData(), qsizetype(lu)));
    }
    decodeur.finir();

    PerformanceList perfs;
    env.ligne = 60;
    for (SortieAppareil& s : collecte.lues) {
        std::optional<Performance> perf =
            PerformanceAppareil(s, QStringLiteral("Décodage du fichier FIT"), env);
        if (!perf)
            return std::nullopt;
        perfs.push_back(std::move(*perf));
    }
    return perfs;
}

std::optional<PerformanceList> LireFIT(const QByteArray& octets, LectureEnv& env) {
    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    return LireFIT(tampon, env);
}

std::optional<PerformanceList> LireFichierFIT(const QString& chemin, qint64 tailleMax,
                                              LectureEnv& env) {
    env.ligne = 10;
    return LireFIT(*OuvrirFichierLecture(chemin, tailleMax), env);
}
