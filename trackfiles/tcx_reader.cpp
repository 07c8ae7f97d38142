#include "trackfiles/tcx_reader.h"

#include "trackfiles/file_text.h"
#include "trackfiles/sortie_appareil.h"
#include "trackfiles/track_values.h"

#include <QBuffer>
#include <QStringDecoder>

#include <cmath>
#include <vector>

namespace {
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

Element classer(QStringView nom) {
    static const struct {
        const char* nom;
        Element e;
    } kElements[] = {
        {"Activity", Element::Activite},
        {"Lap", Element::Tour},
        {"Trackpoint", Element::Point},
        {"Position", Element::Position},
        {"AverageHeartRateBpm", Element::FcMoyenne},
        {"MaximumHeartRateBpm", Element::FcMaximum},
        {"HeartRateBpm", Element::FcPoint},
    };
    for (const auto& k : kElements)
        if (MemeNomXML(nom, QLatin1StringView(k.nom)))
            return k.e;
    return Element::Autre;
}

// A figure of the file: a decimal number, non-negative and below a bound no
// outing reaches (ten billion); nothing otherwise.
std::optional<double> nombre(const QString& texte) {
    bool ok = false;
    const double v = QStringView(texte).trimmed().toDouble(&ok);
    if (!ok || !(v >= 0 && v < 1e10))
        return std::nullopt;
    return v;
}

std::optional<int64_t> milliemes(const QString& texte) {
    const std::optional<double> v = nombre(texte);
    return v ? std::optional<int64_t>(std::llround(*v * 1000)) : std::nullopt;
}

std::optional<int64_t> centiemes(const QString& texte) {
    const std::optional<double> v = nombre(texte);
    return v ? std::optional<int64_t>(std::llround(*v * 100)) : std::nullopt;
}

std::optional<int64_t> entier(const QString& texte) {
    const std::optional<double> v = nombre(texte);
    return v ? std::optional<int64_t>(std::llround(*v)) : std::nullopt;
}

std::optional<int64_t> instant(QStringView texte) {
    const QDateTime t = LireInstantTexte(texte.trimmed());
    return t.isValid() ? std::optional<int64_t>(t.toSecsSinceEpoch()) : std::nullopt;
}

// One reading: the XML reader's events, each element to its handler.
class LectureTCX {
public:
    LectureTCX(QIODevice& fichier, LectureEnv& env) : m_env(env) {
        m_relais = DonnerFichierXML(m_xml, fichier);
        m_xml.setNamespaceProcessing(false);
    }

    std::optional<PerformanceList> lire();

private:
    Element parent() const { return m_pile.empty() ? Element::Autre : m_pile.back(); }
    bool dans(Element e) const {
        for (auto it = m_pile.rbegin(); it != m_pile.rend(); ++it)
            if (*it == e)
                return true;
        return false;
    }
    QString texte() { return m_xml.readElementText(QXmlStreamReader::IncludeChildElements); }

    void debutElement(QStringView nom);
    void finElement();
    void debutActivite();
    void valeur(QStringView nom);

    LectureEnv& m_env;
    QXmlStreamReader m_xml;
    std::unique_ptr<QIODevice> m_relais;
    std::vector<Element> m_pile;
    std::vector<SortieAppareil> m_sorties;
    SortieAppareil m_sortie;
    ChiffresAppareil m_tour;
    PointAppareil m_point;
    std::optional<double> m_latitude, m_longitude;
};

std::optional<PerformanceList> LectureTCX::lire() {
    m_env.ligne = 20;
    while (!m_xml.atEnd()) {
        const QXmlStreamReader::TokenType jeton = m_xml.readNext();
        if (jeton == QXmlStreamReader::StartElement)
            debutElement(NomLocalXML(m_xml.qualifiedName()));
        else if (jeton == QXmlStreamReader::EndElement)
            finElement();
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
    const Element e = classer(nom);
    switch (e) {
    case Element::Activite:
        debutActivite();
        break;
    case Element::Tour:
        m_tour = ChiffresAppareil();
        m_tour.debut = instant(AttributXML(m_xml.attributes(), QLatin1StringView("StartTime")));
        break;
    case Element::Point:
        m_point = PointAppareil();
        break;
    case Element::Position:
        m_latitude.reset();
        m_longitude.reset();
        break;
    case Element::Autre:
        if (dans(Element::Activite))
            return valeur(nom); // a text element, read whole: not pushed
        break;
    default:
        break;
    }
    m_pile.push_back(e);
}

void LectureTCX::debutActivite() {
    m_sortie = SortieAppareil();
    const QStringView sport = AttributXML(m_xml.attributes(), QLatin1StringView("Sport"));
    // "Other" says the device did not know.
    if (!MemeNomXML(sport.trimmed(), QLatin1StringView("Other")))
        m_sortie.sport = sport.trimmed().toString();
}

// The text elements of an activity, by where they are.
void LectureTCX::valeur(QStringView nom) {
    const Element p = parent();
    const auto est = [&](const char* n) { return MemeNomXML(nom, QLatin1StringView(n)); };
    if (p == Element::Activite && est("Id")) {
        m_sortie.chiffres.debut = instant(texte());
    } else if (p == Element::Tour) {
        if (est("TotalTimeSeconds"))
            m_tour.tempsMs = milliemes(texte());
        else if (est("DistanceMeters"))
            m_tour.distanceCm = centiemes(texte());
        else if (est("MaximumSpeed"))
            m_tour.vitMaxMmS = milliemes(texte());
        else if (est("Calories"))
            m_tour.kcal = entier(texte());
        else
            m_pile.push_back(Element::Autre);
    } else if ((p == Element::FcMoyenne || p == Element::FcMaximum || p == Element::FcPoint) &&
               est("Value")) {
        const std::optional<int64_t> fc = entier(texte());
        if (p == Element::FcMoyenne)
            m_tour.fcMoy = fc;
        else if (p == Element::FcMaximum)
            m_tour.fcMax = fc;
        else if (fc && *fc > 0 && *fc < 256)
            m_point.fc = uint8_t(*fc);
    } else if (p == Element::Point) {
        if (est("Time")) {
            if (const std::optional<int64_t> t = instant(texte()))
                m_point.instant = *t;
        } else if (est("AltitudeMeters") || est("DistanceMeters")) {
            const bool altitude = est("AltitudeMeters");
            bool ok = false;
            const double v = QStringView(texte()).trimmed().toDouble(&ok);
            if (ok && std::abs(v) < 1e7) {
                if (altitude) {
                    m_point.altitude = float(v);
                    m_point.aAltitude = true;
                } else if (v >= 0) {
                    m_point.distance = float(v);
                }
            }
        } else {
            m_pile.push_back(Element::Autre);
        }
    } else if (p == Element::Position && (est("LatitudeDegrees") || est("LongitudeDegrees"))) {
        const bool latitude = est("LatitudeDegrees");
        bool ok = false;
        const double v = QStringView(texte()).trimmed().toDouble(&ok);
        if (ok)
            (latitude ? m_latitude : m_longitude) = v;
    } else {
        m_pile.push_back(Element::Autre);
    }
}

void LectureTCX::finElement() {
    if (m_pile.empty())
        return;
    const Element e = m_pile.back();
    m_pile.pop_back();
    switch (e) {
    case Element::Activite:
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
