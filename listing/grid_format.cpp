/*
 * Reads numbers from cell texts and turns them into the texts a grid shows: cells, filter choices
 * and the totals line. NombreCellule is the one parser. EntierCellule, TexteAffiche,
 * TexteFiltreAffiche and CumulColonne all go through it, so a text it refuses shows nothing and
 * adds nothing to a total. CumulColonne gathers a column's non-zero values, and TexteTotal then
 * shows their sum or their average, by format.
 */
#include "listing/grid_format.h"

#include "common/date_time.h"
#include "common/gx_lib.h"

#include <QLocale>

#include <cmath>
#include <limits>

std::optional<double> NombreCellule(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    double v = text.toDouble(&ok);
    if (!ok) {
        QLocale regional;
        regional.setNumberOptions(QLocale::RejectGroupSeparator);
        v = regional.toDouble(text, &ok);
    }
    // Infinities and NaN count as no number.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int32_t> EntierCellule(const QString& text) {
    const std::optional<double> v = NombreCellule(text);
    if (!v)
        return std::nullopt;
    // nearbyint under the default rounding gives 2 for 2.5 and 4 for 3.5; the range test keeps the
    // cast within int32_t.
    const double r = std::nearbyint(*v);
    if (r < double(std::numeric_limits<int32_t>::min()) ||
        r > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return int32_t(r);
}

QString TexteNeutre(double value) {
    // Whole values below 1e15 print without decimals (12.0 gives "12"); others use the shortest
    // text that reads back as the same double.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

bool FormatSomme(int format) {
    // Formats 0 (text) and 5 (date-time) are the only ones not summed.
    return (format >= 1 && format <= 4) || (format >= 6 && format <= 11);
}

namespace {
QString vitesse(double v, const char* unite) {
    return FormatDeuxDecimales(v) + QLatin1String(unite);
}

// Texts of a duration or distance from a sum that may exceed 32 bits.
QString tempsDouble(double tenths) {
    // Sums within int32_t go to FormatTemps; larger ones are split here into hours, minutes,
    // seconds and tenths, so 3600000000 tenths gives "100000:00:00 0'".
    if (tenths >= std::numeric_limits<int32_t>::min() &&
        tenths <= std::numeric_limits<int32_t>::max())
        return FormatTemps(int32_t(std::nearbyint(tenths)));
    const qint64 n = qint64(std::nearbyint(tenths));
    const auto deux = [](qint64 x) { return QString::number(x).rightJustified(2, '0'); };
    return deux(n / 36000) + ':' + deux((n % 36000) / 600) + ':' + deux((n % 600) / 10) + ' ' +
           QString::number(std::llabs(n % 10)) + '\'';
}
} // namespace

QString TexteAffiche(int format, const QString& text) {
    using namespace FormatGrille;
    if (text.isEmpty())
        return {};
    switch (format) {
    case Duree:
    case Distance:
    case DistanceMille: {
        const std::optional<int32_t> n = EntierCellule(text);
        if (!n)
            return {};
        return format == Duree      ? FormatTemps(*n)
               : format == Distance ? FormatKm(*n)
                                    : FormatMille(*n);
    }
    case VitesseKmh:
    case VitesseCentiemes:
    case VitesseNoeudKmh:
    case VitesseNoeudCentiemes: {
        const std::optional<double> v = NombreCellule(text);
        if (!v)
            return {};
        if (format == VitesseKmh)
            return vitesse(*v, " km/h");
        if (format == VitesseCentiemes)
            return vitesse(*v / 100, " km/h");
        // Knots divide km/h by 1.852: 1852 hundredths is 18.52 km/h, shown as 10 knots.
        return vitesse(*v / (format == VitesseNoeudKmh ? 1.852 : 185.2), " nd");
    }
    case Date: {
        const QDateTime d = LireDateStockage(text);
        // An unreadable date shows its raw text rather than nothing.
        return d.isValid() ? DateAffichage(d) : text;
    }
    case Cardio:
        return text + QLatin1String(" pul/min");
    case Calories:
        return text + QLatin1String(" kcal");
    case Cadence:
        return text + QLatin1String(" tr/min");
    default:
        return text;
    }
}

QString TexteFiltreAffiche(int format, const QString& text) {
    using namespace FormatGrille;
    if (format == VitesseCentiemes) {
        // The hundredths shown in the default number form: 1520 gives 15.2.
        const std::optional<double> v = NombreCellule(text);
        if (!v)
            return {};
        return FormatNombre(std::round(*v) / 100) + QLatin1String(" km/h");
    }
    // These show the bare number in the pop-up, without their unit.
    if (format == Cardio || format == Calories || format == Cadence)
        return text;
    return TexteAffiche(format, text);
}

void CumulColonne::ajoute(const QString& text) {
    // Zero cells are skipped so that averages count only cells with a value: 10, 0 and 20 give
    // somme 30, nombre 2 and an average of 15.
    if (text.isEmpty() || text == QLatin1String("0"))
        return;
    const std::optional<double> v = NombreCellule(text);
    if (!v || *v == 0)
        return;
    somme += *v;
    ++nombre;
}

void CumulColonne::ajouteNombre(double value) {
    if (!std::isfinite(value) || value == 0)
        return;
    somme += value;
    ++nombre;
}

QString TexteTotal(int format, const CumulColonne& c) {
    using namespace FormatGrille;
    if (c.nombre == 0)
        return {};
    // Speeds, heart rate and cadence show the average; durations, distances and calories show the
    // sum.
    const double moyenne = c.somme / c.nombre;
    switch (format) {
    case Duree:
        return tempsDouble(c.somme);
    case Distance:
        // Metres are rounded first, so 12345.6 gives 12346, then divided by 1000 to 12.346.
        return FormatNombre(std::nearbyint(c.somme) / 1000) + QLatin1String(" km");
    case DistanceMille:
        return FormatDeuxDecimales(std::nearbyint(c.somme) / 1852) + QLatin1String(" mille");
    case VitesseKmh:
        return vitesse(moyenne, " km/h");
    case VitesseCentiemes:
        return vitesse(moyenne / 100, " km/h");
    case VitesseNoeudKmh:
        return vitesse(moyenne / 1.852, " nd");
    case VitesseNoeudCentiemes:
        return vitesse(moyenne / 185.2, " nd");
    case Cardio:
        return QString::number(qint64(std::nearbyint(moyenne))) + QLatin1String(" pul/min");
    case Calories:
        return QString::number(qint64(std::nearbyint(c.somme))) + QLatin1String(" kcal");
    case Cadence:
        return QString::number(qint64(std::nearbyint(moyenne))) + QLatin1String(" tr/min");
    default:
        return {};
    }
}

QString TexteTotalLignes(int n) {
    // Any count up to 1, zero included, takes the singular.
    return QLatin1String("Total ") + QString::number(n) +
           (n > 1 ? QLatin1String(" lignes") : QLatin1String(" ligne"));
}
