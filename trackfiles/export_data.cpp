#include "trackfiles/export_data.h"

#include "common/date_time.h"
#include "common/runtime_error.h"
#include "database/track_text.h"
#include "database/waypoint_text.h"
#include "trackfiles/file_text.h"
#include "trackfiles/track_values.h"

#include <limits>
#include <new>

namespace {
// Rows of the main list beyond which an export asks first.
constexpr int kLignesSansQuestion = 10;

QString filtreDuFormat(int format) {
    switch (format) {
    case FormatTXT:
        return QStringLiteral("Fichier TXT (*.txt)|*.txt|");
    case FormatKML:
        return QStringLiteral("Fichier KML (*.kml)|*.kml|");
    case FormatGPX:
        return QStringLiteral("Fichier GPX (*.gpx)|*.gpx|");
    default:
        return QStringLiteral("Fichier CSV (*.csv)|*.csv|");
    }
}

std::vector<PointExport> pointsDe(const Performance& p) {
    const GpsTable& t = p.tabGPS;
    std::vector<PointExport> points(size_t(t.rows()));
    const bool altitudes = t.columns() >= 3;
    for (int i = 1; i <= t.rows(); ++i)
        points[size_t(i - 1)] = {t.value(1, i), t.value(2, i), altitudes ? t.value(3, i) : 0};
    return points;
}

std::vector<WaypointExport> waypointsDe(const Performance& p) {
    const WaypointTable& t = p.tabWP;
    std::vector<WaypointExport> waypoints;
    if (t.columns() < 5)
        return waypoints;
    waypoints.reserve(size_t(t.rows()));
    for (int w = 1; w <= t.rows(); ++w)
        waypoints.push_back({t.value(5, w), t.value(3, w), t.value(1, w), t.value(2, w)});
    return waypoints;
}

// The points of a stored track text: latitude, longitude, and the altitude
// when the element has a third field.
void ajouterPoints(QStringView gps, std::vector<PointExport>& points) {
    const GpsTable t = LireTexteGPS(gps);
    points.reserve(points.size() + size_t(t.rows()));
    for (int i = 1; i <= t.rows(); ++i)
        points.push_back({t.value(1, i), t.value(2, i), t.value(3, i)});
}

// The waypoints of a stored waypoint text.
void ajouterWaypoints(QStringView texte, std::vector<WaypointExport>& waypoints) {
    WaypointTable t(5);
    QStringList noms;
    LireTexteWayPoints(texte, t, noms);
    for (int w = 1; w <= t.rows(); ++w)
        waypoints.push_back({t.value(5, w), t.value(3, w), t.value(1, w), t.value(2, w)});
}

int32_t additionner(int32_t somme, QStringView texte) {
    const int64_t total = int64_t(somme) + (texte.trimmed().isEmpty() ? 0 : LireEntier(texte));
    if (total > std::numeric_limits<int32_t>::max() || total < std::numeric_limits<int32_t>::min())
        throw RuntimeError::depassement();
    return int32_t(total);
}

QByteArray texteTXT(bool gridRows, bool fromGrid, const Performance& perf,
                    const LignesGrille* grille, const QDateTime& moment) {
    const int lignes = grille ? grille->nombreLignes() : 0;
    std::vector<SectionTXT> sections;
    if (!fromGrid) {
        SectionTXT s;
        s.date = perf.DatePerf;
        s.temps = QString::number(perf.Temps);
        s.distance = QString::number(perf.Distance);
        if (perf.VitMax > Currency())
            s.vitesse = TexteMonnaie(perf.VitMax);
        s.points = pointsDe(perf);
        s.waypoints = waypointsDe(perf);
        sections.push_back(std::move(s));
    } else if (gridRows) {
        for (int r = 1; r <= lignes; ++r) {
            const LigneGrille l = grille->ligne(r);
            SectionTXT s;
            s.date = l.datePerf;
            s.temps = l.temps;
            s.distance = l.distance;
            if (!l.vitMax.isEmpty() && l.vitMax != u"0")
                s.vitesse = l.vitMax;
            ajouterPoints(l.gps, s.points);
            ajouterWaypoints(l.waypoint, s.waypoints);
            sections.push_back(std::move(s));
        }
    } else {
        // All rows as one performance of the moment, with the sums of their
        // durations and distances; their waypoints in one [Location] section
        // numbered on from 1, which is how the TXT reader takes them back.
        SectionTXT s;
        s.date = moment;
        int32_t temps = 0;
        int32_t distance = 0;
        for (int r = 1; r <= lignes; ++r) {
            const LigneGrille l = grille->ligne(r);
            temps = additionner(temps, l.temps);
            distance = additionner(distance, l.distance);
            ajouterPoints(l.gps, s.points);
            ajouterWaypoints(l.waypoint, s.waypoints);
        }
        s.temps = QString::number(temps);
        s.distance = QString::number(distance);
        sections.push_back(std::move(s));
    }
    return TexteTXT(moment, sections);
}

QByteArray texteTrace(int format, bool fromGrid, const Performance& perf,
                      const LignesGrille* grille, const QDateTime& moment) {
    QDateTime date;
    std::vector<PointExport> points;
    if (!fromGrid) {
        date = perf.DatePerf;
        points = pointsDe(perf);
    } else {
        date = moment;
        const int lignes = grille ? grille->nombreLignes() : 0;
        for (int r = 1; r <= lignes; ++r)
            ajouterPoints(grille->ligne(r).gps, points);
    }
    switch (format) {
    case FormatKML:
        return TexteKML(date, points);
    case FormatGPX:
        return TexteGPX(date, points);
    default:
        return TexteCSV(points);
    }
}
} // namespace

std::optional<QByteArray> ExportData(int format, bool askFile, const QString& fileName,
                                     bool gridRows, bool fromGrid, ExportEnv& env) {
    int ligne = 0;
    try {
        ligne = 10;
        const int lignes = env.grille ? env.grille->nombreLignes() : 0;
        if (fromGrid && lignes > kLignesSansQuestion &&
            !env.messages.question(QStringLiteral("Le tableau contient plus de 10 "
                                                  "enregistrements, êtes-vous sûr de vouloir "
                                                  "exporter ?")))
            return std::nullopt;

        ligne = 20;
        const QDateTime moment = env.moment.isValid() ? env.moment : MaintenantLocal();
        static const Performance aucune;
        const Performance& perf = env.perfCourante ? *env.perfCourante : aucune;
        QByteArray contenu;
        switch (format) {
        case FormatTXT:
            contenu = texteTXT(gridRows, fromGrid, perf, env.grille, moment);
            break;
        case FormatKML:
        case FormatGPX:
        case FormatCSV:
            contenu = texteTrace(format, fromGrid, perf, env.grille, moment);
            break;
        default:
            env.messages.warning("ERR-001.117 Type d'export [" + QString::number(format) +
                                 "]introuvable");
            return std::nullopt;
        }

        ligne = 30;
        QString chemin;
        if (askFile) {
            if (!env.dialogue)
                return std::nullopt;
            DialogueFichier& d = *env.dialogue;
            d.InitDir = env.cheminImport ? *env.cheminImport : QString();
            d.FileName = env.perfDepuisListe && env.nomPreformate ? env.nomPreformate() : QString();
            d.Filter = filtreDuFormat(format);
            d.FilterIndex = 1;
            d.Flags = DialogueFichier::kDemanderEcrasement;
            if (!d.ShowSave() || d.FileName.isEmpty())
                return std::nullopt;
            chemin = d.FileName;
        } else if (!fileName.isEmpty()) {
            chemin = fileName;
        } else {
            return contenu;
        }

        ligne = 40;
        EcrireFichierTrace(chemin, contenu);
        if (env.cheminImport)
            *env.cheminImport = DossierDuFichier(chemin);
        return contenu;
    } catch (const RuntimeError& e) {
        env.messages.critical(
            MessageErreurA(QStringLiteral("ERR-001.110 "), e,
                           QStringLiteral(" dans Feuille frmMain.ExportData (ligne "), ligne));
    } catch (const std::bad_alloc&) {
        env.messages.critical(MessageErreurA(
            QStringLiteral("ERR-001.110 "), RuntimeError{7, QStringLiteral("Mémoire insuffisante")},
            QStringLiteral(" dans Feuille frmMain.ExportData (ligne "), ligne));
    }
    return std::nullopt;
}
