// The GPX reader, on an XML reader: the program's own GPX 1.0 files and those
// of other programs: GPX 1.1, namespaces and prefixes, extensions, several
// track segments, tracks without a name, routes, waypoints, and the
// heart-rate tracks that give a duration.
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

struct TraceLue {
    qint64 debut = 0; // position in the file, to find the heart-rate track after it
    QString nom;
    bool aNom = false;
    QString premierTemps;
    QString dernierTemps;
    GpsTable points{4};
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

std::optional<PerformanceList> LireGPX(const QByteArray& octets, LectureEnv& env) {
    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    return LireGPX(tampon, env);
}

std::optional<PerformanceList> LireGPX(QIODevice& fichier, LectureEnv& env) {
    env.ligne = 10;
    QXmlStreamReader xml;
    const std::unique_ptr<QIODevice> relais = DonnerFichierXML(xml, fichier);
    xml.setNamespaceProcessing(false); // tolerate prefixes their file forgot to declare
    std::vector<Element> pile;
    std::vector<TraceLue> traces;
    std::vector<FcLue> fcs;
    std::vector<WaypointLu> waypoints;
    QString tempsDuFichier;
    bool dansTrace = false;
    TraceLue trace;
    bool pointOuvert = false;
    int32_t pointLat = 0, pointLon = 0, pointAlt = 0;
    WaypointLu waypoint;

    const auto parent = [&] { return pile.empty() ? Element::Autre : pile.back(); };

    env.ligne = 20;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType jeton = xml.readNext();
        if (jeton == QXmlStreamReader::EndElement) {
            if (pile.empty())
                continue;
            const Element e = pile.back();
            pile.pop_back();
            if (e == Element::Point && pointOuvert) {
                pointOuvert = false;
                if (dansTrace) {
                    GpsTable& t = trace.points;
                    const int r = t.addRow();
                    t.setValue(1, r, pointLat);
                    t.setValue(2, r, pointLon);
                    t.setValue(3, r, pointAlt);
                }
            } else if (e == Element::Waypoint) {
                waypoints.push_back(std::move(waypoint));
            } else if (e == Element::Trace && dansTrace) {
                dansTrace = false;
                if (!trace.points.empty())
                    traces.push_back(std::move(trace));
            }
            continue;
        }
        if (jeton != QXmlStreamReader::StartElement)
            continue;
        const QStringView nom = NomLocalXML(xml.qualifiedName());
        const Element p = parent();
        if (MemeNomXML(nom, QLatin1StringView("name"))) {
            const QString valeur = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (p == Element::Trace && dansTrace && !trace.aNom) {
                trace.nom = valeur;
                trace.aNom = true;
            } else if (p == Element::Waypoint) {
                waypoint.nom = valeur.trimmed();
            }
            continue;
        }
        if (MemeNomXML(nom, QLatin1StringView("ele"))) {
            const QString valeur = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (p == Element::Point && pointOuvert) {
                env.ligne = 30;
                pointAlt = LitAltitude(valeur);
                env.ligne = 20;
            }
            continue;
        }
        if (MemeNomXML(nom, QLatin1StringView("time"))) {
            const QString valeur = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (p == Element::Point && dansTrace) {
                if (trace.premierTemps.isEmpty())
                    trace.premierTemps = valeur.trimmed();
                trace.dernierTemps = valeur.trimmed();
            } else if ((p == Element::Metadata || p == Element::Gpx) && tempsDuFichier.isEmpty()) {
                tempsDuFichier = valeur.trimmed();
            }
            continue;
        }

        Element e = Element::Autre;
        if (MemeNomXML(nom, QLatin1StringView("gpx"))) {
            e = Element::Gpx;
        } else if (MemeNomXML(nom, QLatin1StringView("metadata"))) {
            e = Element::Metadata;
        } else if (MemeNomXML(nom, QLatin1StringView("trk")) ||
                   MemeNomXML(nom, QLatin1StringView("rte"))) {
            e = Element::Trace;
            if (dansTrace && !trace.points.empty()) // tracks do not nest; the outer one ends here
                traces.push_back(std::move(trace));
            trace = TraceLue();
            trace.debut = xml.characterOffset();
            dansTrace = true;
        } else if (MemeNomXML(nom, QLatin1StringView("trkpt")) ||
                   MemeNomXML(nom, QLatin1StringView("rtept"))) {
            e = Element::Point;
            env.ligne = 30;
            const QXmlStreamAttributes attributs = xml.attributes();
            pointLat = LitCoordonnee(AttributXML(attributs, QLatin1StringView("lat")));
            pointLon = LitCoordonnee(AttributXML(attributs, QLatin1StringView("lon")));
            pointAlt = 0;
            pointOuvert = true;
            env.ligne = 20;
        } else if (MemeNomXML(nom, QLatin1StringView("wpt"))) {
            e = Element::Waypoint;
            env.ligne = 50;
            const QXmlStreamAttributes attributs = xml.attributes();
            waypoint = WaypointLu();
            waypoint.lat = LitCoordonnee(AttributXML(attributs, QLatin1StringView("lat")));
            waypoint.lon = LitCoordonnee(AttributXML(attributs, QLatin1StringView("lon")));
            env.ligne = 20;
        } else if (MemeNomXML(nom, QLatin1StringView("heartRateTrack"))) {
            e = Element::FcTrace;
            fcs.push_back(FcLue{xml.characterOffset(), {}, {}});
        } else if (MemeNomXML(nom, QLatin1StringView("heartRate")) && p == Element::FcTrace) {
            const QString temps =
                AttributXML(xml.attributes(), QLatin1StringView("time")).toString();
            if (fcs.back().premier.isEmpty())
                fcs.back().premier = temps;
            fcs.back().dernier = temps;
        }
        pile.push_back(e);
    }
    if (xml.hasError())
        throw ErreurXML(xml);
    if (dansTrace && !trace.points.empty())
        traces.push_back(std::move(trace));

    env.ligne = 40;
    PerformanceList perfs;
    perfs.reserve(traces.size());
    // Tracks and heart-rate tracks are both in file order: the one after each
    // track's start is found walking the heart-rate tracks once.
    size_t fcSuivante = 0;
    for (TraceLue& t : traces) {
        Performance perf;
        QDateTime date = t.aNom ? LireDateNom(t.nom) : QDateTime();
        if (!date.isValid())
            date = LireDateTexte(t.premierTemps);
        if (!date.isValid())
            date = LireDateTexte(tempsDuFichier);
        perf.DatePerf = date.isValid() ? date : env.maintenant;
        // The duration: the heart-rate track that follows the track's start,
        // else the times of its first and last points.
        while (fcSuivante < fcs.size() && fcs[fcSuivante].debut <= t.debut)
            ++fcSuivante;
        if (fcSuivante < fcs.size())
            perf.Temps = tempsEntre(fcs[fcSuivante].premier, fcs[fcSuivante].dernier);
        if (perf.Temps == 0)
            perf.Temps = tempsEntre(t.premierTemps, t.dernierTemps);
        perf.tabGPS = std::move(t.points);
        perf.NbPoints = perf.tabGPS.rows();
        perfs.push_back(std::move(perf));
    }
    env.ligne = 50;
    if (!perfs.empty()) {
        for (const WaypointLu& w : waypoints)
            AjouterWaypointLu(perfs.back(), w.lat, w.lon, w.nom);
    } else if (!waypoints.empty()) {
        Performance seuls;
        for (const WaypointLu& w : waypoints)
            AjouterWaypointLu(seuls, w.lat, w.lon, w.nom);
        env.waypoints = std::move(seuls.tabWP);
        env.nomsWaypoints = std::move(seuls.NomsWP);
    }

    env.ligne = 60;
    for (Performance& perf : perfs) {
        if (!CalculerDistances(perf, QStringLiteral("Décodage du fichier GPX"), env))
            return std::nullopt;
        perf.VitMoy = VitesseMoyenne(perf.Distance, perf.Temps);
    }
    return perfs;
}
