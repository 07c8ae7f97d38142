#include "fuzz/fuzz_online.h"

#include "online/altitude.h"

#include <QByteArray>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace {

void check(bool condition, const std::string& what) {
    if (!condition)
        throw FuzzFailure(what);
}

QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

bool plausible(const AltitudeLue& a) {
    return !a || (*a >= kAltitudeMin && *a <= kAltitudeMax);
}

// --- Elevation answers ---

// The first byte is the number of points the batch asked for; the rest is
// the answer.
void elevationJson(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    const size_t attendus = data[0] % 128;
    const QByteArray corps = bytesOf(data + 1, size - 1);
    const auto v = DecodeAltitudesJson(corps, attendus);
    if (!v)
        return;
    check(v->size() == attendus, "an answer read with another number of points than asked");
    for (const AltitudeLue& a : *v)
        check(plausible(a), "an elevation out of the range was taken: " + std::to_string(*a));
    check(!DecodeAltitudesJson(corps, attendus + 1),
          "the same answer read for two numbers of points");
}

// Each case-insensitive occurrence of a tag in capitals (the lower-case view
// of the text does not change as they are replaced).
QByteArray tagsEnCapitales(QByteArray corps) {
    const QByteArray bas = corps.toLower();
    for (const char* tag : {"<astergdem>", "</astergdem>"}) {
        const QByteArray haut = QByteArray(tag).toUpper();
        for (qsizetype p = 0; (p = bas.indexOf(tag, p)) >= 0; p += haut.size())
            corps.replace(p, haut.size(), haut);
    }
    return corps;
}

void elevationXml(const uint8_t* data, size_t size) {
    const QByteArray corps = bytesOf(data, size);
    const std::optional<AltitudeLue> v = DecodeAltitudeTexte(corps);
    if (v)
        check(plausible(*v), "an elevation out of the range was taken: " + std::to_string(**v));
    // The tags are read in any letter case.
    check(DecodeAltitudeTexte(tagsEnCapitales(corps)) == v, "the tags in capitals read otherwise");
    // A number alone reads as the same number between the tags.
    if (v && !corps.contains('<'))
        check(DecodeAltitudeTexte("<geonames><astergdem>" + corps + "</astergdem></geonames>") == v,
              "a number alone and between the tags read differently");
}

// --- .hgt tiles ---

int32_t lireEntier(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return int32_t(v);
}

// Input: 8 bytes of position (latitude and longitude, 1/100 000 degree,
// brought within the Earth), one byte of choice, then the samples. An even
// choice repeats the samples over a whole 3" tile; an odd one hands them as
// they are (a tile of the wrong size reads as no data).
void hgt(const uint8_t* data, size_t size) {
    if (size < 9)
        return;
    const int32_t lat = lireEntier(data) % 9000000;
    const int32_t lng = lireEntier(data + 4) % 18000000;
    const bool brut = data[8] & 1;
    QByteArray motif = bytesOf(data + 9, size - 9);

    // The tile named for a position has its south-west corner at the whole
    // degrees below it.
    const QString nom = SourceMNT::NomTuile(lat, lng);
    static const QRegularExpression forme(QStringLiteral("^([NS])(\\d{2,})([EW])(\\d{3,})\\.hgt$"));
    const QRegularExpressionMatch m = forme.match(nom);
    check(m.hasMatch(), "tile name " + nom.toStdString());
    const int la = m.captured(2).toInt() * (m.captured(1) == "S" ? -1 : 1);
    const int lo = m.captured(4).toInt() * (m.captured(3) == "W" ? -1 : 1);
    check(la == int(std::floor(lat / 100000.0)) && lo == int(std::floor(lng / 100000.0)),
          "tile " + nom.toStdString() + " for " + std::to_string(lat) + ", " + std::to_string(lng));

    constexpr qsizetype kTaille = 1201LL * 1201 * 2;
    if (brut) {
        const AltitudeLue a = AltitudeHgt(motif, lat, lng);
        check(plausible(a), "an elevation out of the range from a raw tile");
        if (motif.size() != kTaille && motif.size() != 3601LL * 3601 * 2)
            check(!a, "bytes that are not a tile gave an elevation");
        return;
    }
    if (motif.size() % 2)
        motif.chop(1);
    static QByteArray tuile(kTaille, '\0');
    if (motif.isEmpty()) {
        std::memset(tuile.data(), 0, size_t(kTaille));
    } else {
        const qsizetype premier = std::min(motif.size(), kTaille);
        std::memcpy(tuile.data(), motif.constData(), size_t(premier));
        for (qsizetype fait = premier; fait < kTaille;) {
            const qsizetype n = std::min(fait, kTaille - fait);
            std::memcpy(tuile.data() + fait, tuile.constData(), size_t(n));
            fait += n;
        }
    }
    const AltitudeLue a = AltitudeHgt(tuile, lat, lng);
    check(plausible(a), "an elevation out of the range: " + std::to_string(a.value_or(0)));
    if (!a)
        return;
    // Between the smallest and the largest sample of the tile.
    int bas = INT32_MAX, haut = INT32_MIN;
    const qsizetype echantillons = motif.isEmpty() ? 2 : std::min(motif.size(), kTaille);
    for (qsizetype i = 0; i + 1 < echantillons; i += 2) {
        const int v = motif.isEmpty()
                          ? 0
                          : int(int16_t(uint16_t(uint8_t(motif[i]) << 8 | uint8_t(motif[i + 1]))));
        bas = std::min(bas, v);
        haut = std::max(haut, v);
    }
    check(*a >= bas && *a <= haut, "an elevation outside the samples: " + std::to_string(*a) +
                                       " not in " + std::to_string(bas) + " … " +
                                       std::to_string(haut));
}

const std::array<FuzzTarget, 3> kEnLigne{{
    {"elevation_json", elevationJson},
    {"elevation_xml", elevationXml},
    {"hgt", hgt},
}};

} // namespace

std::span<const FuzzTarget> FuzzTargetsEnLigne() {
    return kEnLigne;
}
