// The GPX reader, on an XML reader: the program's own GPX 1.0 files and those
// of other programs: GPX 1.1, namespaces and prefixes, extensions, several
// track segments, tracks without a name, routes, waypoints, the times and
// heart rates of the points, and the heart-rate tracks that give a duration.
#include "trackfiles/releves_points.h"
#include "trackfiles/track_readers.h"
#include "trackfiles/track_values.h"

#include <QBuffer>

#include <limits>
#include <vector>

namespace {
enum class Element {
    Autre,
    Gpx,
    Metadata,
    Trace,    // <trk> or <rte>
    Point,    // <trkpt> or <rtept>
    Waypoint, // <wpt>
    FcTrace,  // a heart-rate track
};

// <name>, <ele>, <time> and a point's heart rate (<hr>, whatever its
// prefix: gpxtpx:, ns3:, none): their whole content is their text, child
// elements included.
enum class Texte {
    Aucun,
    Nom,
    Altitude,
    Temps,
    Frequence,
};

struct TraceLue {
    qint64 debut = 0; // position in the file, to find the heart-rate track after it
    QString nom;
    bool aNom = false;
    GpsTable points{4};
    RelevesPoints releves;
};

struct FcLue {
    qint64 debut = 0;
    QString premier;
    QString dernier;
};

struct WaypointLu {
    int32_t lat = 0;
    int32_t lon = 0;
    QString nom;
};

// A heart rate in beats per minute ("142", "142.0"); nothing for a text that
// is not one or for 0, which devices write when they lost the pulse.
std::optional<int32_t> lireFrequence(QStringView texte) {
    texte = texte.trimmed();
    for (qsizetype i = 0; i < texte.size(); ++i)
        if (texte[i] == u'.' || texte[i] == u',') {
            texte = texte.left(i);
            break;
        }
    const std::optional<int32_t> bpm = EntierSiNumerique(texte);
    if (!bpm || *bpm <= 0)
        return std::nullopt;
    return bpm;
}

// Ten times the whole seconds from one instant to another; 0 when either is
// not a date or the duration does not fit.
int32_t tempsEntre(const QString& debut, const QString& fin) {
    const QDateTime a = LireInstantTexte(debut);
    const QDateTime b = LireInstantTexte(fin);
    if (!a.isValid() || !b.isValid())
        return 0;
    const qint64 dixiemes = a.secsTo(b) * 10;
    if (dixiemes <= 0 || dixiemes > std::numeric_limits<int32_t>::max())
        return 0;
    return int32_t(dixiemes);
}

// One reading: the XML reader's events, each element to its handler, then
// the performances assembled from the tracks, heart-rate tracks and
// waypoints found.
class LectureGPX {
public:
    LectureGPX(QIODevice& fichier, LectureEnv& env) : m_env(env), m_bornes(env.maintenant) {
        m_relais = DonnerFichierXML(m_xml, fichier);
        m_xml.setNamespaceProcessing(false); // tolerate prefixes their file forgot to declare
    }

    std::optional<PerformanceList> lire();

private:
    Element parent() const { return m_pile.empty() ? Element::Autre : m_pile.back(); }

    void finElement();
    void debutElement(QStringView nom);
    // The text of <name>, <ele> or <time> is gathered as the reader goes
    // through its content, and used at its end.
    void debutTexte(Texte texte);
    void finTexte();
    Element debutTrace();
    void coordonnees(int32_t& lat, int32_t& lon) const;
    void debutPoint();
    void debutWaypoint();
    void frequenceCardiaque();
    PerformanceList assembler();
    Performance performance(TraceLue& t, size_t& fcSuivante) const;
    void finPoint();

    LectureEnv& m_env;
    const BornesTemps m_bornes;
    QXmlStreamReader m_xml;
    std::unique_ptr<QIODevice> m_relais;
    std::vector<Element> m_pile;
    std::vector<TraceLue> m_traces;
    std::vector<RelevesPoints> m_releves; // those of each performance assembled
    std::vector<FcLue> m_fcs;
    std::vector<WaypointLu> m_waypoints;
    QString m_tempsDuFichier;
    bool m_dansTrace = false;
    TraceLue m_trace;
    bool m_pointOuvert = false;
    int32_t m_pointLat = 0, m_pointLon = 0, m_pointAlt = 0;
    bool m_pointAAltitude = false;
    QString m_pointTemps; // its last <time>, the buffer kept from one point to the next
    bool m_pointATemps = false;
    std::optional<int32_t> m_pointFrequence;
    WaypointLu m_waypoint;
    Texte m_texte = Texte::Aucun;
    int m_profondeurTexte = 0; // elements open inside it, itself included
    QString m_valeur;          // its text so far, the buffer kept from one to the next
    bool m_valeurLue = false;  // some text was found: without any, a name is null
};

std::optional<PerformanceList> LectureGPX::lire() {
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
            if (m_texte != Texte::Aucun && !m_xml.text().isEmpty()) {
                m_valeur.append(m_xml.text());
                m_valeurLue = true;
            }
            break;
        case QXmlStreamReader::Invalid:
            // An error inside a text element ends the elements open in it one
            // at a time, each asking the XML reader once more (which, at a
            // file that breaks off, looks for the rest again and may move the
            // position it reports); the text read until then is used as at
            // the element's end, and may be refused before the file.
            if (m_texte != Texte::Aucun && --m_profondeurTexte == 0)
                finTexte();
            break;
        default:
            break;
        }
    }
    if (m_xml.hasError())
        throw ErreurXML(m_xml);
    if (m_dansTrace && !m_trace.points.empty())
        m_traces.push_back(std::move(m_trace));

    m_env.ligne = 40;
    PerformanceList perfs = assembler();
    m_env.ligne = 60;
    for (size_t i = 0; i < perfs.size(); ++i) {
        Performance& perf = perfs[i];
        if (!CalculerDistances(perf, QStringLiteral("Décodage du fichier GPX"), m_env))
            return std::nullopt;
        AppliquerReleves(perf, m_releves[i]);
        perf.VitMoy = VitesseMoyenne(perf.Distance, perf.Temps);
    }
    return perfs;
}

void LectureGPX::finElement() {
    if (m_pile.empty())
        return;
    const Element e = m_pile.back();
    m_pile.pop_back();
    if (e == Element::Point && m_pointOuvert) {
        m_pointOuvert = false;
        if (m_dansTrace)
            finPoint();
    } else if (e == Element::Waypoint) {
        m_waypoints.push_back(std::move(m_waypoint));
    } else if (e == Element::Trace && m_dansTrace) {
        m_dansTrace = false;
        if (!m_trace.points.empty())
            m_traces.push_back(std::move(m_trace));
    }
}

// Every element of the file comes here: the names are told apart by their
// length first, so that most elements are compared with one name at most.
void LectureGPX::debutElement(QStringView nom) {
    Element e = Element::Autre;
    switch (nom.size()) {
    case 2:
        if (m_pointOuvert && MemeNomXML(nom, QLatin1StringView("hr"))) {
            debutTexte(Texte::Frequence);
            return;
        }
        break;
    case 3:
        if (MemeNomXML(nom, QLatin1StringView("ele"))) {
            debutTexte(Texte::Altitude);
            return;
        }
        if (MemeNomXML(nom, QLatin1StringView("gpx"))) {
            e = Element::Gpx;
        } else if (MemeNomXML(nom, QLatin1StringView("trk")) ||
                   MemeNomXML(nom, QLatin1StringView("rte"))) {
            e = debutTrace();
        } else if (MemeNomXML(nom, QLatin1StringView("wpt"))) {
            e = Element::Waypoint;
            debutWaypoint();
        }
        break;
    case 4:
        if (MemeNomXML(nom, QLatin1StringView("time"))) {
            debutTexte(Texte::Temps);
            return;
        }
        if (MemeNomXML(nom, QLatin1StringView("name"))) {
            debutTexte(Texte::Nom);
            return;
        }
        break;
    case 5:
        if (MemeNomXML(nom, QLatin1StringView("trkpt")) ||
            MemeNomXML(nom, QLatin1StringView("rtept"))) {
            e = Element::Point;
            debutPoint();
        }
        break;
    case 8:
        if (MemeNomXML(nom, QLatin1StringView("metadata")))
            e = Element::Metadata;
        break;
    case 9:
        if (MemeNomXML(nom, QLatin1StringView("heartRate")) && parent() == Element::FcTrace)
            frequenceCardiaque();
        break;
    case 14:
        if (MemeNomXML(nom, QLatin1StringView("heartRateTrack"))) {
            e = Element::FcTrace;
            m_fcs.push_back(FcLue{m_xml.characterOffset(), {}, {}});
        }
        break;
    default:
        break;
    }
    m_pile.push_back(e);
}

// A track's point, with what it said beyond its position.
void LectureGPX::finPoint() {
    GpsTable& t = m_trace.points;
    const int r = t.addRow();
    t.setValue(1, r, m_pointLat);
    t.setValue(2, r, m_pointLon);
    t.setValue(3, r, m_pointAlt);
    RelevesPoints& releves = m_trace.releves;
    if (!m_pointAAltitude)
        releves.sansAltitude.push_back(r);
    if (m_pointATemps)
        releves.ajouterTemps(r, m_pointTemps, m_bornes);
    if (m_pointFrequence)
        releves.frequences.push_back(FrequencePoint{r, *m_pointFrequence});
}

void LectureGPX::debutTexte(Texte texte) {
    m_texte = texte;
    m_profondeurTexte = 1;
    m_valeur.resize(0);
    m_valeurLue = false;
}

// The element belongs to the element open around it: a track's first name,
// a waypoint's name, a point's altitude, time and heart rate, the file's
// time. Only the texts kept are copied out of the buffer; a point's last time
// goes into the room its previous one had.
void LectureGPX::finTexte() {
    const Texte texte = m_texte;
    m_texte = Texte::Aucun;
    const QStringView valeur = m_valeur;
    const Element p = parent();
    switch (texte) {
    case Texte::Nom:
        if (p == Element::Trace && m_dansTrace && !m_trace.aNom) {
            m_trace.nom = m_valeurLue ? valeur.toString() : QString();
            m_trace.aNom = true;
        } else if (p == Element::Waypoint) {
            m_waypoint.nom = m_valeurLue ? valeur.trimmed().toString() : QString();
        }
        break;
    case Texte::Altitude:
        if (p == Element::Point && m_pointOuvert) {
            m_env.ligne = 30;
            m_pointAlt = LitAltitude(valeur);
            m_pointAAltitude = true;
            m_env.ligne = 20;
        }
        break;
    case Texte::Temps:
        if (p == Element::Point && m_pointOuvert && m_dansTrace) {
            const QStringView temps = valeur.trimmed();
            m_pointTemps.setUnicode(temps.data(), temps.size());
            m_pointATemps = true;
        } else if ((p == Element::Metadata || p == Element::Gpx) && m_tempsDuFichier.isEmpty()) {
            m_tempsDuFichier = valeur.trimmed().toString();
        }
        break;
    case Texte::Frequence:
        // Inside the point's extensions, at any depth.
        if (m_pointOuvert)
            m_pointFrequence = lireFrequence(valeur);
        break;
    case Texte::Aucun:
        break;
    }
}

Element LectureGPX::debutTrace() {
    if (m_dansTrace && !m_trace.points.empty()) // tracks do not nest; the outer one ends here
        m_traces.push_back(std::move(m_trace));
    m_trace = TraceLue();
    m_trace.debut = m_xml.characterOffset();
    m_dansTrace = true;
    return Element::Trace;
}

// The latitude and longitude of a point or waypoint: the first attributes
// of these names, whatever their case, found in one pass; a missing one is
// refused as an empty one.
void LectureGPX::coordonnees(int32_t& lat, int32_t& lon) const {
    const QXmlStreamAttributes attributs = m_xml.attributes();
    QStringView texteLat, texteLon;
    bool aLat = false, aLon = false;
    for (const QXmlStreamAttribute& a : attributs) {
        const QStringView nom = NomLocalXML(a.qualifiedName());
        if (!aLat && MemeNomXML(nom, QLatin1StringView("lat"))) {
            texteLat = a.value();
            aLat = true;
        } else if (!aLon && MemeNomXML(nom, QLatin1StringView("lon"))) {
            texteLon = a.value();
            aLon = true;
        }
    }
    lat = LitCoordonnee(texteLat);
    lon = LitCoordonnee(texteLon);
}

void LectureGPX::debutPoint() {
    m_env.ligne = 30;
    coordonnees(m_pointLat, m_pointLon);
    m_pointAlt = 0;
    m_pointAAltitude = false;
    m_pointATemps = false;
    m_pointFrequence.reset();
    m_pointOuvert = true;
    m_env.ligne = 20;
}

void LectureGPX::debutWaypoint() {
    m_env.ligne = 50;
    m_waypoint = WaypointLu();
    coordonnees(m_waypoint.lat, m_waypoint.lon);
    m_env.ligne = 20;
}

void LectureGPX::frequenceCardiaque() {
    const QXmlStreamAttributes attributs = m_xml.attributes();
    const QStringView temps = AttributXML(attributs, QLatin1StringView("time"));
    FcLue& fc = m_fcs.back();
    if (fc.premier.isEmpty())
        fc.premier = temps.toString();
    fc.dernier.setUnicode(temps.data(), temps.size());
}

// One performance per track with points; the waypoints go to the last one,
// or stay on their own when the file has no track.
PerformanceList LectureGPX::assembler() {
    PerformanceList perfs;
    perfs.reserve(m_traces.size());
    // Tracks and heart-rate tracks are both in file order: the one after each
    // track's start is found walking the heart-rate tracks once.
    size_t fcSuivante = 0;
    m_releves.reserve(m_traces.size());
    for (TraceLue& t : m_traces) {
        perfs.push_back(performance(t, fcSuivante));
        m_releves.push_back(std::move(t.releves));
    }
    m_env.ligne = 50;
    if (!perfs.empty()) {
        for (const WaypointLu& w : m_waypoints)
            AjouterWaypointLu(perfs.back(), w.lat, w.lon, w.nom);
    } else if (!m_waypoints.empty()) {
        Performance seuls;
        for (const WaypointLu& w : m_waypoints)
            AjouterWaypointLu(seuls, w.lat, w.lon, w.nom);
        m_env.waypoints = std::move(seuls.tabWP);
        m_env.nomsWaypoints = std::move(seuls.NomsWP);
    }
    return perfs;
}

// A track's performance: its date from its name, its first point's usable
// time or the file's; none when the file gives none (never an invented one).
// Its duration from the heart-rate track that follows its start; else the
// points' times give it once the distances are known (AppliquerReleves).
Performance LectureGPX::performance(TraceLue& t, size_t& fcSuivante) const {
    Performance perf;
    QDateTime date = t.aNom ? LireDateNom(t.nom) : QDateTime();
    if (!date.isValid())
        date = t.releves.premiereDate;
    if (!date.isValid())
        if (const auto temps = LireTempsUtilisable(m_tempsDuFichier, m_bornes))
            date = DateLocale(*temps);
    perf.DatePerf = date;
    while (fcSuivante < m_fcs.size() && m_fcs[fcSuivante].debut <= t.debut)
        ++fcSuivante;
    if (fcSuivante < m_fcs.size())
        perf.Temps = tempsEntre(m_fcs[fcSuivante].premier, m_fcs[fcSuivante].dernier);
    perf.tabGPS = std::move(t.points);
    perf.NbPoints = perf.tabGPS.rows();
    return perf;
}
} // namespace

std::optional<PerformanceList> LireGPX(const QByteArray& octets, LectureEnv& env) {
    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    return LireGPX(tampon, env);
}

std::optional<PerformanceList> LireGPX(QIODevice& fichier, LectureEnv& env) {
    env.ligne = 10;
    LectureGPX lecture(fichier, env);
    return lecture.lire();
}
