#include "trackfiles/track_readers.h"

#include "common/gx_lib.h"
#include "common/runtime_error.h"
#include "trackfiles/file_text.h"

#include <cmath>
#include <limits>

namespace {
// The wait panel is redrawn at most this many times per track: the events
// still run often enough for Stop, and a long track does not spend its time
// painting.
constexpr int kMisesAJourMax = 500;
} // namespace

bool CalculerDistances(Performance& perf, const QString& titre, LectureEnv& env) {
    GpsTable& t = perf.tabGPS;
    const int n = t.rows();
    perf.NbPoints = n;
    env.progress.setTexteAttente(titre);
    env.progress.MAJProgressBar(0);
    env.panneauOuvert = true;
    env.progress.setMax(n);
    const int pas = std::max(1, n / kMisesAJourMax);
    for (int i = 1; i <= n; ++i) {
        if (i % pas == 0 || i == n) {
            env.progress.setTexteInfos(QString::number(i) + '/' + QString::number(n));
            env.progress.MAJProgressBar(i);
            if (env.progress.stopAsked()) {
                env.progress.MAJProgressBar(-1);
                env.panneauOuvert = false;
                return false;
            }
        }
        if (i == 1) {
            t.setValue(4, 1, 0);
            continue;
        }
        const double troncon =
            CalcDistance(t.value(2, i - 1), t.value(2, i), t.value(1, i - 1), t.value(1, i));
        const double cumul = double(t.value(4, i - 1)) + std::nearbyint(troncon);
        if (!(cumul <= std::numeric_limits<int32_t>::max()))
            throw RuntimeError::depassement();
        t.setValue(4, i, int32_t(cumul));
    }
    env.progress.MAJProgressBar(-1);
    env.panneauOuvert = false;
    perf.Distance = n > 0 ? t.value(4, n) : 0;
    return true;
}

QStringView NomLocalXML(QStringView nom) {
    const qsizetype deuxPoints = nom.lastIndexOf(u':');
    return deuxPoints < 0 ? nom : nom.mid(deuxPoints + 1);
}

bool MemeNomXML(QStringView nom, QLatin1StringView attendu) {
    return nom.size() == attendu.size() && nom.compare(attendu, Qt::CaseInsensitive) == 0;
}

QStringView AttributXML(const QXmlStreamAttributes& attributs, QLatin1StringView nom) {
    for (const QXmlStreamAttribute& a : attributs)
        if (MemeNomXML(NomLocalXML(a.qualifiedName()), nom))
            return a.value();
    return {};
}

void DonnerFichierXML(QXmlStreamReader& xml, const QByteArray& octets) {
    if (!octets.startsWith("\xFF\xFE") && !octets.startsWith("\xFE\xFF") && EstUtf8(octets))
        xml.addData(octets);
    else
        xml.addData(DecoderTexte(octets));
}

RuntimeError ErreurXML(const QXmlStreamReader& xml) {
    return RuntimeError{5, QStringLiteral("Fichier XML incorrect ou incomplet à la ligne %1, "
                                          "colonne %2")
                               .arg(xml.lineNumber())
                               .arg(xml.columnNumber())};
}

void AjouterWaypointLu(Performance& perf, int32_t lat, int32_t lon, const QString& nom) {
    WaypointTable& t = perf.tabWP;
    if (t.columns() != 5)
        t.reset(5);
    const int w = t.addRow();
    t.setValue(1, w, lat);
    t.setValue(2, w, lon);
    t.setValue(5, w, w);
    perf.NomsWP.append(nom);
    perf.NbWayPoints = w;
}
