#include "trackfiles/track_readers.h"

#include <gtest/gtest.h>

TEST(NomsXML, LocalPartAfterTheLastColon) {
    const struct {
        const char16_t* nom;
        const char16_t* local;
    } cas[] = {{u"gx:Track", u"Track"}, {u"Track", u"Track"}, {u"a:b:c", u"c"},
               {u"x:", u""},            {u":y", u"y"},        {u"", u""}};
    for (const auto& c : cas)
        EXPECT_EQ(NomLocalXML(QStringView(c.nom)), QStringView(c.local))
            << QString::fromUtf16(c.nom).toStdString();
}

TEST(NomsXML, SameNameWhateverTheCase) {
    const struct {
        const char16_t* nom;
        const char* attendu;
        bool meme;
    } cas[] = {
        {u"trkpt", "trkpt", true},
        {u"TrkPT", "trkpt", true},
        {u"PLACEMARK", "Placemark", true},
        {u"placemark", "Placemark", true},
        {u"trkpx", "trkpt", false},
        {u"trk", "trkpt", false},
        {u"trkpt ", "trkpt", false},
        {u"", "", true},
        // Only letters have a case: '@' and '`', '[' and '{' differ by the
        // same bit as 'A' and 'a'.
        {u"@", "`", false},
        {u"[x", "{X", false},
        // Outside ASCII the Unicode case folding decides: the Kelvin sign is
        // a "k", the long s an "s", "ä" is no "a".
        {u"heartRateTrac\u212A", "heartRateTrack", true},
        {u"de\u017Fcription", "description", true},
        {u"n\u00E4me", "name", false},
        {u"\u212Aname", "kname", true},
    };
    for (const auto& c : cas)
        EXPECT_EQ(MemeNomXML(QStringView(c.nom), QLatin1StringView(c.attendu)), c.meme)
            << QString::fromUtf16(c.nom).toStdString() << " / " << c.attendu;
}
