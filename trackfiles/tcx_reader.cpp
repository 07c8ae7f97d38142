#include "trackfiles/tcx_reader.h"

#include "trackfiles/file_text.h"
#include "trackfiles/sortie_appareil.h"
#include "trackfiles/track_values.h"

#include <QBuffer>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <vector>

namespace {
// The elements that hold others.
enum class Element {
    Autre,
    Activite,
    Tour,
    Point,
    Position,
    FcMoyenne, // AverageHeartRateBpm
    FcMaximum, // MaximumHeartRateBpm
    FcPoint,   // HeartRateBpm
};

// The elements whose whole content is a figure the reader keeps.
enum class Texte {
    Aucun,
    Debut,         // the activity's Id
    TempsTour,     // TotalTimeSeconds
    DistanceTour,  // a lap's DistanceMeters
    VitesseMax,    // MaximumSpeed
    Calories,      // Calories
    Valeur,        // a heart rate's Value
    Heure,         // a point's Time
    Altitude,      // AltitudeMeters
    DistancePoint, // a point's DistanceMeters
    Latitude,      // LatitudeDegrees
    Longitude,     // LongitudeDegrees
};

// A decimal number ("-33.9", "1.5e3", blanks around it); nothing for any
// other text. Read by std::from_chars: a file holds some six of them a point.
std::optional<double> decimal(QStringView texte) {
    texte = texte.trimmed();
    if (texte.startsWith(u'+'))
        texte = texte.sliced(1);
    char octets[64];
    if (texte.isEmpty() || texte.size() > qsizetype(sizeof octets))
        return std::nullopt;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char16_t c = texte[i].unicode();
        if (c >= 0x80)
            return std::nullopt;
        octets[i] = char(c);
    }
    double v = 0;
    const char* fin = octets + texte.size();
    const auto [lu, erreur] = std::from_chars(octets, fin, v);
    if (erreur != std::errc() || lu != fin || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A figure of the file: a decimal number, non-negative and below a bound no
// outing reaches (ten billion); nothing otherwise.
std::optional<double> nombre(QStringView texte) {
    const std::optional<double> v = decimal(texte);
    if (!v || !(*v >= 0 && *v < 1e10))
        return std::nullopt;
    return v;
}

std::optional<int64_t> multiple(QStringView texte, double facteur) {
    const std::optional<double> v = nombre(texte);
    return v ? std::optional<int64_t>(std::llround(*v * facteur)) : std::nullopt;
}

// Seconds since 1970, read without a QDateTime: every point has its time.
std::optional<int64_t> instant(QStringView texte) {
    const std::optional<InstantFichier> i = LireInstantFichier(texte.trimmed());
    if (!i)
        return std::nullopt;
    return i->ms >= 0 ? i->ms / 1000 : -((-i->ms + 999) / 1000);
}

// One reading: the XML reader's events, each element to its handler. The
// text of a figure is gathered as the reader goes through it, into a buffer
// kept from one figure to the next, and used at its end; the names are told
// apart by their length first, so that most elements are compared with one
// name at most.
class LectureTCX {
public:
    LectureTCX(QIODevice& fichier, LectureEnv& env) : m_env(env) {
        m_relais = DonnerFichierXML(m_xml, fichier);
        m_xml.setNamespaceProcessing(false);
    }

    std::optional<PerformanceList> lire();

private:
    Element parent() const { return m_pile.empty() ? Element::Autre : m_pile.back(); }

    void debutElement(QStringView nom);
    // The figure an element of that name holds where it is; Aucun for none.
    Texte texteDe(QStringView nom) const;
    void finElement();
    void debutActivite();
    void finTexte();

    LectureEnv& m_env;
    QXmlStreamReader m_xml;
    std::unique_ptr<QIODevice> m_relais;
    std::vector<Element> m_pile;
    int m_activites = 0; // activities open: figures are read only inside one
    std::vector<SortieAppareil> m_sorties;
    SortieAppareil m_sortie;
    ChiffresAppareil m_tour;
    PointAppareil m_point;
    std::optional<double> m_latitude, m_longitude;
    Texte m_texte = Texte::Aucun;
    int m_profondeurTexte = 0; // elements open inside the figure, itself included
    QString m_valeur;
};

std::optional<PerformanceList> LectureTCX::lire() {
    m_env.ligne = 20;
    for (;;) {
        if (m_texte == Texte::Aucun && m_xml.atEnd())
            break;
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (m_texte == Texte::Aucun)
                debutElement(NomLocalXML(m_xml.qualifiedName()));
            else
                ++m_profondeurTexte;
            break;
        case QXmlStreamReader::EndElement:
            if (m_texte == Texte::Aucun)
                finElement();
            else if (--m_profondeurTexte == 0)
                finTexte();
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (m_texte != Texte::Aucun)
                m_valeur.append(m_xml.text());
            break;
        case QXmlStreamReader::Invalid:
            m_texte = Texte::Aucun; // the file is refused below
            break;
        default:
            break;
        }
    }
    if (m_xml.hasError())
        throw ErreurXML(m_xml);

    m_env.ligne = 60;
    PerformanceList perfs;
    for (SortieAppareil& s : m_sorties) {
        std::optional<Performance> perf =
            PerformanceAppareil(s, QStringLiteral("Décodage du fichier TCX"), m_env);
        if (!perf)
            return std::nullopt;
        perfs.push_back(std::move(*perf));
    }
    return perfs;
}

void LectureTCX::debutElement(QStringView nom) {
    const auto est = [&](const char* n) { return MemeNomXML(nom, QLatin1StringView(n)); };
    Element e = Element::Autre;
    switch (nom.size()) {
    case 3:
        if (est("Lap")) {
            e = Element::Tour;
            m_tour = ChiffresAppareil();
            m_tour.debut = instant(AttributXML(m_xml.attributes(), QLatin1StringView("StartTime")));
        }
        break;
    case 8:
        if (est("Activity")) {
            e = Element::Activite;
            debutActivite();
        } else if (est("Position")) {
            e = Element::Position;
            m_latitude.reset();
            m_longitude.reset();
        }
        break;
    case 10:
        if (est("Trackpoint")) {
            e = Element::Point;
            m_point = PointAppareil();
        }
        break;
    case 12:
        if (est("HeartRateBpm"))
            e = Element::FcPoint;
        break;
    case 19:
        if (est("AverageHeartRateBpm"))
            e = Element::FcMoyenne;
        else if (est("MaximumHeartRateBpm"))
            e = Element::FcMaximum;
        break;
    default:
        break;
    }
    if (e == Element::Autre && m_activites > 0) {
        m_texte = texteDe(nom);
        if (m_texte != Texte::Aucun) { // read whole: not pushed
            m_profondeurTexte = 1;
            m_valeur.resize(0);
            return;
        }
    }
    m_pile.push_back(e);
}

Texte LectureTCX::texteDe(QStringView nom) const {
    const auto est = [&](const char* n) { return MemeNomXML(nom, QLatin1StringView(n)); };
    switch (parent()) {
    case Element::Activite:
        return est("Id") ? Texte::Debut : Texte::Aucun;
    case Element::Tour:
        if (est("TotalTimeSeconds"))
            return Texte::TempsTour;
        if (est("DistanceMeters"))
            return Texte::DistanceTour;
        if (est("MaximumSpeed"))
            return Texte::VitesseMax;
        if (est("Calories"))
            return Texte::Calories;
        return Texte::Aucun;
    case Element::FcMoyenne:
    case Element::FcMaximum:
    case Element::FcPoint:
        return est("Value") ? Texte::Valeur : Texte::Aucun;
    case Element::Point:
        if (est("Time"))
            return Texte::Heure;
        if (est("AltitudeMeters"))
            return Texte::Altitude;
        if (est("DistanceMeters"))
            return Texte::DistancePoint;
        return Texte::Aucun;
    case Element::Position:
        if (est("LatitudeDegrees"))
            return Texte::Latitude;
        if (est("LongitudeDegrees"))
            return Texte::Longitude;
        return Texte::Aucun;
    case Element::Autre:
        break;
    }
    return Texte::Aucun;
}

void LectureTCX::debutActivite() {
    ++m_activites;
    m_sortie = SortieAppareil();
    const QStringView sport = AttributXML(m_xml.attributes(), QLatin1StringView("Sport"));
    // "Other" says the device did not know.
    if (!MemeNomXML(sport.trimmed(), QLatin1StringView("Other")))
        m_sortie.sport = sport.trimmed().toString();
}

// The figure at its end, to the element it belongs to.
void LectureTCX::finTexte() {
    const Texte texte = m_texte;
    m_texte = Texte::Aucun;
    const QStringView valeur = m_valeur;
    switch (texte) {
    case Texte::Debut:
        m_sortie.chiffres.debut = instant(valeur);
        break;
    case Texte::TempsTour:
        m_tour.tempsMs = multiple(valeur, 1000);
        break;
    case Texte::DistanceTour:
        m_tour.distanceCm = multiple(valeur, 100);
        break;
    case Texte::VitesseMax:
        m_tour.vitMaxMmS = multiple(valeur, 1000);
        break;
    case Texte::Calories:
        m_tour.kcal = multiple(valeur, 1);
        break;
    case Texte::Valeur: {
        const std::optional<int64_t> fc = multiple(valeur, 1);
        if (parent() == Element::FcMoyenne)
            m_tour.fcMoy = fc;
        else if (parent() == Element::FcMaximum)
            m_tour.fcMax = fc;
        else if (fc && *fc > 0 && *fc < 256)
            m_point.fc = uint8_t(*fc);
        break;
    }
    case Texte::Heure:
        if (const std::optional<int64_t> t = instant(valeur))
            m_point.instant = *t;
        break;
    case Texte::Altitude:
    case Texte::DistancePoint: {
        const std::optional<double> v = decimal(valeur);
        if (!v || !(std::abs(*v) < 1e7))
            break;
        if (texte == Texte::Altitude) {
            m_point.altitude = float(*v);
            m_point.aAltitude = true;
        } else if (*v >= 0) {
            m_point.distance = float(*v);
        }
        break;
    }
    case Texte::Latitude:
        m_latitude = decimal(valeur);
        break;
    case Texte::Longitude:
        m_longitude = decimal(valeur);
        break;
    case Texte::Aucun:
        break;
    }
}

void LectureTCX::finElement() {
    if (m_pile.empty())
        return;
    const Element e = m_pile.back();
    m_pile.pop_back();
    switch (e) {
    case Element::Activite:
        --m_activites;
        m_sorties.push_back(std::move(m_sortie));
        m_sortie = SortieAppareil();
        break;
    case Element::Tour:
        m_sortie.tours.push_back(m_tour);
        break;
    case Element::Point:
        m_sortie.points.push_back(m_point);
        break;
    case Element::Position:
        if (m_latitude && m_longitude && std::abs(*m_latitude) <= 90.0) {
            const std::optional<int32_t> la = CoordonneeAppareil(*m_latitude);
            const std::optional<int32_t> lo = CoordonneeAppareil(*m_longitude);
            if (la && lo) {
                m_point.aPosition = true;
                m_point.lat = *la;
                m_point.lon = *lo;
            }
        }
        break;
    default:
        break;
    }
}

// The first element's name of the text, past declarations and comments;
// empty when none is found.
QStringView premierElement(QStringView t) {
    qsizetype i = 0;
    const auto passer = [&](QLatin1StringView fin) {
        const qsizetype k = t.indexOf(fin, i);
        i = k < 0 ? t.size() : k + fin.size();
    };
    while (i < t.size()) {
        if (t[i].isSpace() || t[i] == QChar(0xFEFF)) {
            ++i;
        } else if (t.sliced(i).startsWith(QLatin1StringView("<?"))) {
            passer(QLatin1StringView("?>"));
        } else if (t.sliced(i).startsWith(QLatin1StringView("<!--"))) {
            passer(QLatin1StringView("-->"));
        } else if (t.sliced(i).startsWith(QLatin1StringView("<!"))) {
            passer(QLatin1StringView(">"));
        } else if (t[i] == u'<') {
            const qsizetype debut = ++i;
            while (i < t.size() && !t[i].isSpace() && t[i] != u'>' && t[i] != u'/')
                ++i;
            return t.sliced(debut, i - debut);
        } else {
            break;
        }
    }
    return {};
}
} // namespace

bool EstFichierTCX(QByteArrayView debut) {
    QString texte;
    if (debut.startsWith("\xFF\xFE") || debut.startsWith("\xFE\xFF")) {
        QStringDecoder d(debut.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                      : QStringConverter::Utf16BE);
        texte = d.decode(debut);
    } else {
        // The names looked for are ASCII: UTF-8 read a byte at a time will do.
        texte = QString::fromLatin1(debut.startsWith("\xEF\xBB\xBF") ? debut.sliced(3) : debut);
    }
    return MemeNomXML(NomLocalXML(premierElement(texte)),
                      QLatin1StringView("TrainingCenterDatabase"));
}

std::optional<PerformanceList> LireTCX(QIODevice& fichier, LectureEnv& env) {
    env.ligne = 10;
    LectureTCX lecture(fichier, env);
    return lecture.lire();
}

std::optional<PerformanceList> LireTCX(const QByteArray& octets, LectureEnv& env) {
    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    return LireTCX(tampon, env);
}

std::optional<PerformanceList> LireFichierTCX(const QString& chemin, qint64 tailleMax,
                                              LectureEnv& env) {
    env.ligne = 10;
    return LireTCX(*OuvrirFichierLecture(chemin, tailleMax), env);
}
