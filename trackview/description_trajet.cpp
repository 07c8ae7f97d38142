/*
 * Builds a one-line description of a performance's track: the distance in km with one decimal, an
 * optional place, the lowest and highest value of column 3 over the points, and the climb from
 * CalculCumuls.
 */
#include "trackview/description_trajet.h"

#include "common/track_measures.h"

#include <QLocale>

#include <algorithm>

QString DescriptionTrajet(const Performance& perf, const QString& lieu) {
    const GpsTable& points = perf.tabGPS;
    if (points.rows() == 0)
        return {};
    int32_t basse = points.value(3, 1), haute = basse;
    for (int i = 2; i <= points.rows(); ++i) {
        basse = std::min(basse, points.value(3, i));
        haute = std::max(haute, points.value(3, i));
    }
    // The French locale gives the decimal comma: 10500 m reads « 10,5 km ».
    const QLocale francais(QLocale::French, QLocale::France);
    QString texte = francais.toString(perf.Distance / 1000.0, 'f', 1) + QStringLiteral(" km");
    if (!lieu.isEmpty())
        texte += QStringLiteral(" de ") + lieu;
    texte += QStringLiteral(", altitude %1 à %2 m, montée %3 m")
                 .arg(basse)
                 .arg(haute)
                 .arg(CalculCumuls(points).plus);
    return texte;
}
