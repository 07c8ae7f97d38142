#include "database/altitudes_origine.h"

#include "common/runtime_error.h"
#include "database/track_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// First line of a file that names its performance.
constexpr char kEntete[] = "Strivon altitudes d'origine 1";
constexpr char kDate[] = "K_DATE_PERF=";
constexpr char kPoints[] = "points=";
} // namespace

QString FichierAltitudesOrigine(const QString& cheminBase, int32_t cle) {
    // Beside the database (the data folder for the program's own).
    const QString dossier =
        QDir(QFileInfo(cheminBase).absolutePath()).filePath(QStringLiteral("altitudes"));
    return QDir(dossier).filePath(
        QStringLiteral("%1_%2.gps").arg(QFileInfo(cheminBase).completeBaseName()).arg(cle));
}

QByteArray ContenuAltitudesOrigine(const AltitudesOrigine& a) {
    if (!a.identite)
        return a.texte.toUtf8();
    QByteArray c = kEntete;
    c += '\n';
    c += kDate + a.identite->datePerf.toUtf8() + '\n';
    c += kPoints + QByteArray::number(a.identite->points) + '\n';
    c += a.texte.toUtf8();
    return c;
}

AltitudesOrigine LireAltitudesOrigine(const QByteArray& contenu) {
    AltitudesOrigine a;
    const QList<QByteArray> lignes = contenu.split('\n');
    if (lignes.size() < 4 || lignes[0] != kEntete || !lignes[1].startsWith(kDate) ||
        !lignes[2].startsWith(kPoints)) {
        a.texte = QString::fromUtf8(contenu);
        return a;
    }
    bool ok = false;
    const int points = lignes[2].mid(int(sizeof kPoints) - 1).toInt(&ok);
    IdentitePerformance id;
    id.datePerf = QString::fromUtf8(lignes[1].mid(int(sizeof kDate) - 1));
    id.points = ok ? points : -1; // a count that cannot be read matches no row
    a.identite = id;
    // The track text is one line; whatever follows it is kept with it so
    // that a damaged file does not read as a valid track.
    a.texte =
        QString::fromUtf8(contenu.mid(lignes[0].size() + lignes[1].size() + lignes[2].size() + 3));
    return a;
}

bool AppartientA(const AltitudesOrigine& gardee, const IdentitePerformance& perf,
                 const GpsTable& traceActuelle) {
    if (gardee.identite && *gardee.identite != perf)
        return false;
    GpsTable origine(4);
    try {
        origine = LireTexteGPS(gardee.texte);
    } catch (const RuntimeError&) {
        return false;
    }
    const int n = origine.rows();
    if (n != perf.points || n != traceActuelle.rows())
        return false;
    for (int i = 1; i <= n; ++i)
        if (origine.value(1, i) != traceActuelle.value(1, i) ||
            origine.value(2, i) != traceActuelle.value(2, i))
            return false;
    return true;
}

void OublieAltitudesOrigine(const QString& cheminBase, int32_t cle) {
    QFile::remove(FichierAltitudesOrigine(cheminBase, cle));
}
