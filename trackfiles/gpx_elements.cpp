#include "trackfiles/gpx_elements.h"

#include "trackfiles/track_values.h"

#include <limits>

namespace {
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
} // namespace

ElementsGPX::ElementsGPX(LectureEnv& env) : m_env(env), m_bornes(env.maintenant) {
    m_env.ligne = 20;
}

std::optional<PerformanceList> ElementsGPX::finir() {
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

void ElementsGPX::texte(QStringView texte) {
    m_valeur.append(texte);
    m_valeurLue = true;
}

void ElementsGPX::finElement() {
    if (m_texte != Texte::Aucun) {
        if (--m_profondeurTexte == 0)
            finTexte();
        return;
    }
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

void ElementsGPX::debutElement(QStringView nom, const AttributsXML& attributs, qint64 position) {
    if (m_texte != Texte::Aucun) {
        ++m_profondeurTexte;
        return;
    }
    const Element e = element(NomLocalXML(nom), attributs, position);
    if (m_texte == Texte::Aucun)
        m_pile.push_back(e);
}

// Every element of the file outside the text elements comes here: the names
// are told apart by their length first, so that most elements are compared
// with one name at most. A text element starts its text and is not stacked.
ElementsGPX::Element ElementsGPX::element(QStringView nom, const AttributsXML& attributs,
                                          qint64 position) {
    switch (nom.size()) {
    case 2:
        if (m_pointOuvert && MemeNomXML(nom, QLatin1StringView("hr")))
            debutTexte(Texte::Frequence);
        break;
    case 3:
        if (MemeNomXML(nom, QLatin1StringView("ele"))) {
            debutTexte(Texte::Altitude);
        } else if (MemeNomXML(nom, QLatin1StringView("gpx"))) {
            return Element::Gpx;
        } else if (MemeNomXML(nom, QLatin1StringView("trk")) ||
                   MemeNomXML(nom, QLatin1StringView("rte"))) {
            return debutTrace(position);
        } else if (MemeNomXML(nom, QLatin1StringView("wpt"))) {
            debutWaypoint(attributs);
            return Element::Waypoint;
        }
        break;
    case 4:
        if (MemeNomXML(nom, QLatin1StringView("time")))
            debutTexte(Texte::Temps);
        else if (MemeNomXML(nom, QLatin1StringView("name")))
            debutTexte(Texte::Nom);
        break;
    case 5:
        if (MemeNomXML(nom, QLatin1StringView("trkpt")) ||
            MemeNomXML(nom, QLatin1StringView("rtept"))) {
            debutPoint(attributs);
            return Element::Point;
        }
        break;
    case 8:
        if (MemeNomXML(nom, QLatin1StringView("metadata")))
            return Element::Metadata;
        break;
    case 9:
        if (MemeNomXML(nom, QLatin1StringView("heartRate")) && parent() == Element::FcTrace)
            frequenceCardiaque(attributs);
        break;
    case 14:
        if (MemeNomXML(nom, QLatin1StringView("heartRateTrack"))) {
            m_fcs.push_back(FcLue{position, {}, {}});
            return Element::FcTrace;
        }
        break;
    default:
        break;
    }
    return Element::Autre;
}

// A track's point, with what it said beyond its position.
void ElementsGPX::finPoint() {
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

void ElementsGPX::debutTexte(Texte texte) {
    m_texte = texte;
    m_profondeurTexte = 1;
    m_valeur.resize(0);
    m_valeurLue = false;
}

// The element belongs to the element open around it: a track's first name,
// a waypoint's name, a point's altitude, time and heart rate, the file's
// time. Only the texts kept are copied out of the buffer; a point's last time
// goes into the room its previous one had.
void ElementsGPX::finTexte() {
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

ElementsGPX::Element ElementsGPX::debutTrace(qint64 position) {
    if (m_dansTrace && !m_trace.points.empty()) // tracks do not nest; the outer one ends here
        m_traces.push_back(std::move(m_trace));
    m_trace = TraceLue();
    m_trace.debut = position;
    m_dansTrace = true;
    return Element::Trace;
}

// The latitude and longitude of a point or waypoint: the first attributes
// of these names, whatever their case; a missing one is refused as an empty
// one.
void ElementsGPX::coordonnees(const AttributsXML& attributs, int32_t& lat, int32_t& lon) const {
    lat = LitCoordonnee(attributs.valeur(QLatin1StringView("lat")));
    lon = LitCoordonnee(attributs.valeur(QLatin1StringView("lon")));
}

void ElementsGPX::debutPoint(const AttributsXML& attributs) {
    m_env.ligne = 30;
    coordonnees(attributs, m_pointLat, m_pointLon);
    m_pointAlt = 0;
    m_pointAAltitude = false;
    m_pointATemps = false;
    m_pointFrequence.reset();
    m_pointOuvert = true;
    m_env.ligne = 20;
}

void ElementsGPX::debutWaypoint(const AttributsXML& attributs) {
    m_env.ligne = 50;
    m_waypoint = WaypointLu();
    coordonnees(attributs, m_waypoint.lat, m_waypoint.lon);
    m_env.ligne = 20;
}

void ElementsGPX::frequenceCardiaque(const AttributsXML& attributs) {
    const QStringView temps = attributs.valeur(QLatin1StringView("time"));
    FcLue& fc = m_fcs.back();
    if (fc.premier.isEmpty())
        fc.premier = temps.toString();
    fc.dernier.setUnicode(temps.data(), temps.size());
}

// One performance per track with points; the waypoints go to the last one,
// or stay on their own when the file has no track.
PerformanceList ElementsGPX::assembler() {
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
Performance ElementsGPX::performance(TraceLue& t, size_t& fcSuivante) const {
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
