/*
 * Turns a FIT sport number into its profile word by indexing a table, and a device's sport word
 * into a French name. The word is first reduced to a key by cle: lower case, with underscores,
 * hyphens and blanks removed. That key is compared with a short table of known words. A word not
 * found there is returned trimmed, with its underscores turned into blanks.
 */
#include "trackfiles/sport_appareil.h"

#include <array>

namespace {
// The sport numbers of the FIT profile, in order from 0.
constexpr std::array<const char*, 50> kSportsFIT{
    "",               "running",        "cycling",          "transition",
    "fitness_equipment", "swimming",     "basketball",       "soccer",
    "tennis",         "american_football", "training",       "walking",
    "cross_country_skiing", "alpine_skiing", "snowboarding", "rowing",
    "mountaineering", "hiking",         "multisport",       "paddling",
    "flying",         "e_biking",       "motorcycling",     "boating",
    "driving",        "golf",           "hang_gliding",     "horseback_riding",
    "hunting",        "fishing",        "inline_skating",   "rock_climbing",
    "sailing",        "ice_skating",    "sky_diving",       "snowshoeing",
    "snowmobiling",   "stand_up_paddleboarding", "surfing", "wakeboarding",
    "water_skiing",   "kayaking",       "rafting",          "windsurfing",
    "kitesurfing",    "tactical",       "jumpmaster",       "boxing",
    "floor_climbing", "baseball"};

// The word in lower case with its separators ("_", "-", blanks) taken out.
QString cle(QStringView mot) {
    QString k;
    k.reserve(mot.size());
    for (const QChar c : mot)
        if (c != u'_' && c != u'-' && !c.isSpace())
            k += c.toLower();
    return k;
}
} // namespace

QString MotSportFIT(int64_t numero) {
    // A negative number, or one at 50 or above, gives an empty string. Number 0 also gives empty,
    // through the table's empty first entry.
    if (numero < 0 || numero >= int64_t(kSportsFIT.size()))
        return {};
    return QString::fromLatin1(kSportsFIT[size_t(numero)]);
}

QString NomSportFrancais(QStringView motAppareil) {
    static const struct {
        const char* cle;
        const char* nom;
    } kNoms[] = {
        {"running", "Course à pied"}, {"run", "Course à pied"},  {"cycling", "Vélo"},
        {"biking", "Vélo"},           {"swimming", "Natation"},   {"walking", "Marche"},
        {"hiking", "Randonnée"},      {"crosscountryskiing", "Ski de fond"},
    };
    // "Cross-Country Skiing" becomes the key "crosscountryskiing" and matches. The whole key is
    // compared, so "run" and "biking" need entries of their own.
    const QString k = cle(motAppareil);
    for (const auto& n : kNoms)
        if (k == QLatin1StringView(n.cle))
            return QString::fromUtf8(n.nom);
    // For example " alpine_skiing " gives "alpine skiing". Hyphens and the original case are kept
    // here.
    QString mot = motAppareil.trimmed().toString();
    mot.replace(u'_', u' ');
    return mot;
}
