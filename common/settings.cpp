/*
 * Converts between the Reglages record and the settings store. ChargerReglages starts from
 * Reglages' defaults and reads each name through typed helpers that try the user's locale, then
 * the C locale, and leave the default when a value is empty, unparsable or out of range. It then
 * normalises WindowState, TrajetMap and the two database names. SauverReglages writes numbers as
 * default-locale text without group separators, booleans as bool values that the store turns into
 * True or False, and texts as they are.
 */
#include "common/settings.h"

#include <QLocale>

#include <limits>
#include <optional>

namespace {

QString readText(SettingsStore& store, const QString& name) {
    const QVariant v = store.read(name);
    // The store turns the texts True and False into booleans, and this turns them back, so a text
    // setting keeps the word as stored.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

// A whole number within [low, high], in the user's locale or plain; nothing
// when the text is empty or is not such a number.
std::optional<int64_t> readInteger(SettingsStore& store, const QString& name, int64_t low,
                                   int64_t high) {
    const QString text = readText(store, name).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The default locale is tried first because numberText writes with it, and the C locale is the
    // fallback.
    qlonglong v = QLocale().toLongLong(text, &ok);
    if (!ok)
        v = QLocale::c().toLongLong(text, &ok);
    // Example: a DimLogiciel of "7" is outside 1-5, so nothing is returned and the default 1
    // stays.
    if (!ok || v < low || v > high)
        return std::nullopt;
    return v;
}

// Without explicit bounds the range is T's own, so a value that would not fit T is refused before
// the cast instead of wrapping.
template <typename T>
void loadInteger(SettingsStore& store, const QString& name, T& target, int64_t low = std::numeric_limits<T>::min(),
                 int64_t high = std::numeric_limits<T>::max()) {
    if (const auto v = readInteger(store, name, low, high))
        target = T(*v);
}

void loadReal(SettingsStore& store, const QString& name, float& target) {
    const QString text = readText(store, name).trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    float v = QLocale().toFloat(text, &ok);
    if (!ok)
        v = QLocale::c().toFloat(text, &ok);
    // Non-finite results such as infinity are kept out, and a failed parse leaves the target
    // unchanged.
    if (ok && std::isfinite(v))
        target = v;
}

void loadBool(SettingsStore& store, const QString& name, bool& target) {
    const QVariant v = store.read(name);
    // Unlike the other helpers this one always overwrites: an absent value, False or any other
    // text all give false.
    target = v.typeId() == QMetaType::Bool && v.toBool();
}

void loadText(SettingsStore& store, const QString& name, QString& target) {
    // An absent value reads as an empty text, so this empties the target rather than keeping its
    // default.
    target = readText(store, name);
}

// A text whose absence keeps the default but whose empty value counts.
void loadTextOrDefault(SettingsStore& store, const QString& name, QString& target) {
    const QVariant v = store.read(name);
    // Only an absent name keeps the default; a stored empty value is valid and empties the
    // template, which turns that source off.
    if (v.isValid())
        target = v.toString();
}

QString numberText(double v) {
    QLocale locale;
    // Without group separators, 1200 is written "1200", which readInteger parses back.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'f', QLocale::FloatingPointShortest);
}

} // namespace

Reglages ChargerReglages(SettingsStore& store) {
    Reglages r;
    loadText(store, "CheminImport", r.CheminImport);
    loadText(store, "RequeteOrder", r.RequeteOrder);
    loadInteger(store, "DimLogiciel", r.DimLogiciel, 1, 5);
    loadInteger(store, "WindowState", r.WindowState);
    loadText(store, "ChainePreformatage", r.ChainePreformatage);
    loadReal(store, "WindowsTop", r.WindowsTop);
    loadReal(store, "WindowsLeft", r.WindowsLeft);
    loadBool(store, "IconeStart", r.IconeStart);
    loadBool(store, "IconeAltMax", r.IconeAltMax);
    loadBool(store, "IconeAltMin", r.IconeAltMin);
    loadInteger(store, "TrajetMap", r.TrajetMap, 0, 5);
    loadBool(store, "TrajetEchelle", r.TrajetEchelle);
    loadInteger(store, "TrajetCol", r.TrajetCol, 1, 9);
    loadText(store, "BDDSel", r.BDDSel);
    loadText(store, "strBDD", r.strBDD);
    loadBool(store, "GrilleType", r.GrilleType);
    loadBool(store, "GrillePedalage", r.GrillePedalage);
    loadBool(store, "GrilleCardio", r.GrilleCardio);
    loadBool(store, "UniteNautique", r.UniteNautique);
    loadInteger(store, "ButtonStyle", r.ButtonStyle, 1, 3);
    loadInteger(store, "ButtonForm", r.ButtonForm, 1, 2);
    loadInteger(store, "FixAltitude", r.FixAltitude);
    loadBool(store, "Forcage500", r.Forcage500);
    loadText(store, "PortStrivon", r.PortStrivon);
    loadText(store, "VisionneuseKML", r.VisionneuseKML);
    loadTextOrDefault(store, "CarteRue", r.CarteRue);
    loadTextOrDefault(store, "CarteRelief", r.CarteRelief);
    loadTextOrDefault(store, "CarteSatellite", r.CarteSatellite);
    loadTextOrDefault(store, "CarteAttributionRue", r.CarteAttributionRue);
    loadTextOrDefault(store, "CarteAttributionRelief", r.CarteAttributionRelief);
    loadTextOrDefault(store, "CarteAttributionSatellite", r.CarteAttributionSatellite);
    loadTextOrDefault(store, "ServiceAltitude", r.ServiceAltitude);
    loadText(store, "DossierMNT", r.DossierMNT);

    // WindowState was read over the full int16_t range, and any value other than 0 and 2 becomes 0
    // here.
    if (r.WindowState != 0 && r.WindowState != 2)
        r.WindowState = 0;
    // A stored 0 passes the 0-5 range check and is then read as 1.
    if (r.TrajetMap == 0)
        r.TrajetMap = 1;
    // loadText set an absent or empty database name to empty, so the "Base" default is restored
    // here.
    if (r.BDDSel.isEmpty())
        r.BDDSel = QStringLiteral("Base");
    if (r.strBDD.isEmpty())
        r.strBDD = QStringLiteral("Base");
    return r;
}

bool SauverReglages(SettingsStore& store, const Reglages& r) {
    bool ok = true;
    // Each write runs whatever the earlier ones returned; &= only records that one of them failed.
    auto put = [&](const QString& name, const QVariant& value) { ok &= store.write(name, value); };
    put("CheminImport", r.CheminImport);
    put("RequeteOrder", r.RequeteOrder);
    put("DimLogiciel", numberText(r.DimLogiciel));
    put("WindowState", numberText((r.WindowState == 0 || r.WindowState == 2) ? r.WindowState : 0));
    put("ChainePreformatage", r.ChainePreformatage);
    put("WindowsTop", numberText(r.WindowsTop));
    put("WindowsLeft", numberText(r.WindowsLeft));
    put("IconeStart", r.IconeStart);
    put("IconeAltMax", r.IconeAltMax);
    put("IconeAltMin", r.IconeAltMin);
    put("TrajetMap", numberText(r.TrajetMap));
    put("TrajetEchelle", r.TrajetEchelle);
    put("TrajetCol", numberText(r.TrajetCol));
    put("BDDSel", r.BDDSel);
    put("strBDD", r.strBDD);
    put("GrilleType", r.GrilleType);
    put("GrillePedalage", r.GrillePedalage);
    put("GrilleCardio", r.GrilleCardio);
    put("UniteNautique", r.UniteNautique);
    put("ButtonStyle", numberText(r.ButtonStyle));
    put("ButtonForm", numberText(r.ButtonForm));
    put("FixAltitude", numberText(r.FixAltitude));
    put("Forcage500", r.Forcage500);
    put("PortStrivon", r.PortStrivon);
    put("VisionneuseKML", r.VisionneuseKML);
    put("CarteRue", r.CarteRue);
    put("CarteRelief", r.CarteRelief);
    put("CarteSatellite", r.CarteSatellite);
    put("CarteAttributionRue", r.CarteAttributionRue);
    put("CarteAttributionRelief", r.CarteAttributionRelief);
    put("CarteAttributionSatellite", r.CarteAttributionSatellite);
    put("ServiceAltitude", r.ServiceAltitude);
    put("DossierMNT", r.DossierMNT);
    return ok;
}
