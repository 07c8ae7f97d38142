/*
 * Tests the text conversions used to read and write track files: coordinates and altitudes parsed
 * into integers, currency values in the regional form both ways, dates from names and texts, the
 * file-name date text, coordinate text appended as bytes, and decoding and encoding of file text.
 * Parsing failures are checked by their number through erreurDe, which runs a call and reports the
 * RuntimeError it throws.
 */
#include "common/gx_lib.h"
#include "common/runtime_error.h"
#include "trackfiles/file_text.h"
#include "trackfiles/track_values.h"

#include <gtest/gtest.h>

namespace {
// Returns the number of a RuntimeError thrown by f, or 0 when f returns normally; other exceptions
// are not caught here.
int erreurDe(void (*f)(const char*), const char* texte) {
    try {
        f(texte);
    } catch (const RuntimeError& e) {
        return e.number;
    }
    return 0;
}
} // namespace

// Degrees times 100000, digits past the fifth decimal dropped rather than rounded: "-45.1234599"
// gives -4512345. A comma also separates decimals, and blanks around the text or after the sign
// are allowed. "21474.83647" reaches the int32 maximum.
TEST(LitCoordonnee, DecimalDegreesTruncatedAfterTheFifthDecimal) {
    const struct {
        const char* texte;
        int32_t attendu;
    } cas[] = {{"45.1234567", 4512345}, {"5.5", 550000},   {"45", 4500000},
               {"-0.5", -50000},        {"-0,5", -50000},  {" 5.50000 ", 550000},
               {"- 12.3", -1230000},    {".5", 50000},     {"-45.1234599", -4512345},
               {"0.00001", 1},          {"+7.25", 725000}, {"21474.83647", 2147483647}};
    for (const auto& c : cas)
        EXPECT_EQ(LitCoordonnee(QString::fromLatin1(c.texte)), c.attendu) << c.texte;
}

// Error 13 for text that is not a plain decimal (empty, exponent, two separators, trailing
// letter); error 6 once the value passes the int32 range, already one unit past 21474.83647.
TEST(LitCoordonnee, TextThatIsNotANumberOrTooLargeRaisesTheRunTimeErrors) {
    const auto lire = [](const char* t) { LitCoordonnee(QString::fromLatin1(t)); };
    for (const char* t : {"", "  ", "abc", "1e5", "5.5.5", "45,12,3", "-", "12a"})
        EXPECT_EQ(erreurDe(lire, t), 13) << t;
    for (const char* t : {"21474.83648", "99999999999999999999"})
        EXPECT_EQ(erreurDe(lire, t), 6) << t;
}

// Cut toward zero, so "-3,9" gives -3 and "-0.5" gives 0; empty text gives 0, where LitCoordonnee
// raises error 13.
TEST(LitAltitude, WholeMetresCutBeforeTheDecimals) {
    EXPECT_EQ(LitAltitude(u"210.4"), 210);
    EXPECT_EQ(LitAltitude(u" 212 "), 212);
    EXPECT_EQ(LitAltitude(u""), 0);
    EXPECT_EQ(LitAltitude(u"-3"), -3);
    EXPECT_EQ(LitAltitude(u"-3,9"), -3);
    EXPECT_EQ(LitAltitude(u"-0.5"), 0);
    const auto lire = [](const char* t) { LitAltitude(QString::fromLatin1(t)); };
    EXPECT_EQ(erreurDe(lire, "haut"), 13);
    EXPECT_EQ(erreurDe(lire, "99999999999"), 6);
}

// Raw currency is in ten-thousandths (125000 is 12.5). A fifth decimal rounds half to even:
// 12345.5 raw goes up to 12346, 12344.5 stays 12344. Empty or non-numeric text gives no value.
TEST(Monnaie, RegionalFormBothWays) {
    // The tests run with French regional settings: a comma before the decimals.
    EXPECT_EQ(TexteMonnaie(Currency::fromInt(4567)), "4567");
    EXPECT_EQ(TexteMonnaie(Currency::fromRaw(125000)), "12,5");
    EXPECT_EQ(LireMonnaie(u"12,5"), Currency::fromRaw(125000));
    EXPECT_EQ(LireMonnaie(u"12.5"), Currency::fromRaw(125000));
    EXPECT_EQ(LireMonnaie(u" 4567 "), Currency::fromInt(4567));
    EXPECT_EQ(LireMonnaie(u"1,23455"), Currency::fromRaw(12346)) << "halves to even";
    EXPECT_EQ(LireMonnaie(u"1,23445"), Currency::fromRaw(12344));
    EXPECT_FALSE(LireMonnaie(u"vite"));
    EXPECT_FALSE(LireMonnaie(u""));
}


// Results carry Paris wall-clock fields in a QDateTime marked UTC; LireInstantTexte keeps the real
// instant instead, so 08:20:30Z and 10:21:30+02:00 lie 60 s apart.
TEST(Dates, NamesTimesAndRegionalForms) {
    const QDateTime d = QDateTime(QDate(2008, 5, 17), QTime(10, 20, 30), Qt::UTC);
    EXPECT_EQ(LireDateNom(u"2008-05-17:10:20:30"), d);
    EXPECT_EQ(LireDateNom(u"2008-05-17 10:20:30"), d);
    EXPECT_EQ(LireDateTexte(u"2008-05-17T10:20:30"), d);
    EXPECT_EQ(LireDateTexte(u"17/05/2008 10:20:30"), d);
    // A time in UTC or with an offset is the local (Paris) wall-clock time.
    EXPECT_EQ(LireDateTexte(u"2008-05-17T08:20:30Z"), d);
    EXPECT_EQ(LireDateTexte(u"2008-05-17T08:20:30.250Z"), d);
    EXPECT_EQ(LireDateTexte(u"2008-05-17T12:20:30+04:00"), d);
    // In January Paris is UTC + 1: 09:20:30Z reads 10:20:30.
    EXPECT_EQ(LireDateTexte(u"2008-01-17T09:20:30Z"),
              QDateTime(QDate(2008, 1, 17), QTime(10, 20, 30), Qt::UTC));
    // A wall-clock time in the hour skipped by the clocks stays as written.
    EXPECT_EQ(LireDateNom(u"2008-03-30:02:30:00"),
              QDateTime(QDate(2008, 3, 30), QTime(2, 30, 0), Qt::UTC));
    // Month 13, hour 25 or a name that is no date gives an invalid QDateTime.
    for (const char16_t* t :
         {u"NONE", u"", u"Track 1", u"2008-13-01 10:00:00", u"2008-05-17 25:00"})
        EXPECT_FALSE(LireDateNom(t).isValid()) << QString::fromUtf16(t).toStdString();
    EXPECT_EQ(LireInstantTexte(u"2008-05-17T08:20:30Z")
                  .secsTo(LireInstantTexte(u"2008-05-17T10:21:30+02:00")),
              60);
}

TEST(DateFichier, YearToSecondWithAColonBetweenDateAndTime) {
    EXPECT_EQ(DateFichier(QDateTime(QDate(2008, 5, 7), QTime(9, 5, 3), Qt::UTC)),
              "2008-05-07:09:05:03");
    // An invalid date throws instead of giving text.
    EXPECT_THROW(DateFichier(QDateTime()), RuntimeError);
}

// Checked against FormatCoord over zero, both signs and the two int32 extremes.
TEST(AjouterCoordOctets, SameTextAsFormatCoord) {
    for (int32_t v : {0, 1, -1, 4512345, 550000, -50000, -4512345, 99999, -99999, 100000,
                      2147483647, -2147483647 - 1}) {
        QByteArray out;
        AjouterCoordOctets(out, v);
        EXPECT_EQ(QString::fromLatin1(out), FormatCoord(v)) << v;
    }
}

// A UTF-8 mark, valid UTF-8 or a UTF-16LE mark decode as such; other bytes are read as
// Windows-1252. Encoding replaces a character Windows-1252 lacks with '?'.
TEST(DecoderTexte, Utf8WithOrWithoutMarkUtf16AndWindows1252) {
    EXPECT_EQ(DecoderTexte("\xEF\xBB\xBF"
                           "Col \xC3\xA9t\xC3\xA9"),
              u"Col été");
    EXPECT_EQ(DecoderTexte("Col \xC3\xA9t\xC3\xA9"), u"Col été");
    EXPECT_EQ(DecoderTexte("Col \xE9t\xE9 \x80 \x9C"), u"Col été € œ");
    EXPECT_EQ(DecoderTexte(QByteArray("\xFF\xFE"
                                      "a\0\xE9\0",
                                      6)),
              u"aé");
    EXPECT_EQ(EncoderWindows1252(u"été € œ ☃"), "\xE9t\xE9 \x80 \x9C ?");
}
