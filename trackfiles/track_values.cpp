/*
 * Turns the texts of track files into fixed-point numbers and dates, and writes integers and
 * coordinates back as bytes. Coordinates and currency figures are read a digit at a time into
 * integers (hundred-thousandths of a degree, ten-thousandths for Currency::fromRaw), so truncation
 * and rounding are exact and no floating point is involved. Every date reader goes through
 * lireDateLue, which tries the strict ISO form first and then the user's locale. The public date
 * functions differ only in how they treat a zone offset: local wall-clock time (LireDateTexte),
 * UTC instant (LireInstantTexte), or raw milliseconds (LireInstantFichier).
 */
#include "trackfiles/track_values.h"

#include "common/date_time.h"
#include "common/runtime_error.h"
#include "database/track_text.h"

#include <QLocale>

#include <charconv>
#include <limits>

namespace {
// The no-break space (0xA0) counts as a blank along with the ASCII ones.
bool estBlanc(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0xA0);
}

bool estChiffre(QChar c) {
    return c >= u'0' && c <= u'9';
}

QStringView sansBlancs(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && estBlanc(text[begin]))
        ++begin;
    while (end > begin && estBlanc(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Reads "NN" from text at position pos; -1 when there are not n digits.
int lireNombre(QStringView text, qsizetype& pos, int n) {
    if (pos + n > text.size())
        return -1;
    int v = 0;
    for (int k = 0; k < n; ++k) {
        const QChar c = text[pos + k];
        if (!estChiffre(c))
            return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    pos += n;
    return v;
}

struct DateLue {
    QDate date;
    QTime heure;
    int millisecondes = 0; // the fraction of the second, when the text gives one
    std::optional<int> decalage; // seconds east of UTC, when the text gives a zone
};

// "YYYY-MM-DD[( |T)HH:MM[:SS[.fff]]][Z|(+|-)HH[:]MM]"
std::optional<DateLue> lireISO(QStringView t) {
    qsizetype p = 0;
    const int annee = lireNombre(t, p, 4);
    if (annee < 0 || p >= t.size() || t[p] != u'-')
        return std::nullopt;
    ++p;
    const int mois = lireNombre(t, p, 2);
    if (mois < 0 || p >= t.size() || t[p] != u'-')
        return std::nullopt;
    ++p;
    const int jour = lireNombre(t, p, 2);
    if (jour < 0)
        return std::nullopt;
    DateLue d;
    // An impossible day such as 2008-02-30 gives an invalid QDate, so the text is refused here and
    // lireRegional gets its chance.
    d.date = QDate(annee, mois, jour);
    if (!d.date.isValid())
        return std::nullopt;
    d.heure = QTime(0, 0, 0);
    if (p == t.size())
        return d;
    if (t[p] != u'T' && t[p] != u't' && t[p] != u' ')
        return std::nullopt;
    ++p;
    while (p < t.size() && t[p] == u' ')
        ++p;
    const int h = lireNombre(t, p, 2);
    if (h < 0 || p >= t.size() || t[p] != u':')
        return std::nullopt;
    ++p;
    const int mi = lireNombre(t, p, 2);
    if (mi < 0)
        return std::nullopt;
    int s = 0;
    if (p < t.size() && t[p] == u':') {
        ++p;
        s = lireNombre(t, p, 2);
        if (s < 0)
            return std::nullopt;
        if (p < t.size() && (t[p] == u'.' || t[p] == u',')) {
            ++p;
            const qsizetype debut = p;
            int chiffres = 0;
            // Only the first three fraction digits are kept and the rest are skipped; fewer are
            // padded: ".5" gives 500 ms, ".12345" gives 123.
            for (; p < t.size() && estChiffre(t[p]); ++p)
                if (chiffres++ < 3)
                    d.millisecondes = d.millisecondes * 10 + (t[p].unicode() - u'0');
            if (p == debut)
                return std::nullopt;
            for (; chiffres < 3; ++chiffres)
                d.millisecondes *= 10;
        }
    }
    // QTime refuses hours above 23 or 60 seconds, so such a text falls back to the regional
    // reader.
    d.heure = QTime(h, mi, s);
    if (!d.heure.isValid())
        return std::nullopt;
    while (p < t.size() && t[p] == u' ')
        ++p;
    if (p == t.size())
        return d;
    // "Z" is accepted only as the very last character.
    if ((t[p] == u'Z' || t[p] == u'z') && p + 1 == t.size()) {
        d.decalage = 0;
        return d;
    }
    if (t[p] != u'+' && t[p] != u'-')
        return std::nullopt;
    const int signe = t[p] == u'-' ? -1 : 1;
    ++p;
    const int zh = lireNombre(t, p, 2);
    if (zh < 0 || zh > 23)
        return std::nullopt;
    if (p < t.size() && t[p] == u':')
        ++p;
    int zm = 0;
    // The zone's minutes are optional, as is the colon before them: "+02" gives 7200 s, "+0530"
    // gives 19800 s.
    if (p < t.size()) {
        zm = lireNombre(t, p, 2);
        if (zm < 0 || zm > 59)
            return std::nullopt;
    }
    if (p != t.size())
        return std::nullopt;
    d.decalage = signe * (zh * 3600 + zm * 60);
    return d;
}

// The regional short date, optionally followed by "HH:MM[:SS]".
std::optional<DateLue> lireRegional(QStringView t) {
    // A default QLocale is the user's; when its short format fails, the date is tried as
    // day/month/year with slashes.
    const QLocale locale;
    const qsizetype blanc = t.indexOf(u' ');
    const QString partieDate = (blanc < 0 ? t : t.left(blanc)).toString();
    QDate date = locale.toDate(partieDate, QLocale::ShortFormat);
    if (!date.isValid())
        date = QDate::fromString(partieDate, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        return std::nullopt;
    DateLue d;
    d.date = date;
    d.heure = QTime(0, 0, 0);
    if (blanc < 0)
        return d;
    const QString partieHeure = sansBlancs(t.mid(blanc)).toString();
    QTime heure = QTime::fromString(partieHeure, QStringLiteral("H:mm:ss"));
    if (!heure.isValid())
        heure = QTime::fromString(partieHeure, QStringLiteral("H:mm"));
    if (!heure.isValid())
        return std::nullopt;
    d.heure = heure;
    return d;
}

std::optional<DateLue> lireDateLue(QStringView text) {
    const QStringView t = sansBlancs(text);
    // Texts shorter than eight characters are refused before either reader runs.
    if (t.size() < 8)
        return std::nullopt;
    if (auto d = lireISO(t))
        return d;
    return lireRegional(t);
}
} // namespace

int32_t LitCoordonnee(QStringView text) {
    text = sansBlancs(text);
    qsizetype i = 0;
    bool negatif = false;
    // A blank may separate the sign from the digits: "- 5.5" reads as -550000.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negatif = text[i] == u'-';
        ++i;
        while (i < text.size() && estBlanc(text[i]))
            ++i;
    }
    int64_t entier = 0;
    int chiffres = 0;
    bool deborde = false;
    // The whole part stops growing once it reaches 100000; any further digit sets deborde and the
    // read ends in an overflow error.
    for (; i < text.size() && estChiffre(text[i]); ++i, ++chiffres) {
        if (entier < 100000)
            entier = entier * 10 + (text[i].unicode() - u'0');
        else
            deborde = true;
    }
    int64_t decimales = 0;
    int lues = 0;
    if (i < text.size() && (text[i] == u'.' || text[i] == u',')) {
        // Digits past the fifth decimal are still checked but dropped, which truncates toward
        // zero: "45.1234567" gives 45 and 12345, so 4512345.
        for (++i; i < text.size() && estChiffre(text[i]); ++i, ++chiffres) {
            if (lues < 5) {
                decimales = decimales * 10 + (text[i].unicode() - u'0');
                ++lues;
            }
        }
    }
    // chiffres counts both parts, so "." alone is a type error while ".5" reads as 50000.
    if (i != text.size() || chiffres == 0)
        throw RuntimeError::typeIncompatible();
    for (; lues < 5; ++lues)
        decimales *= 10;
    const int64_t v = entier * 100000 + decimales;
    // The int32 limit is 21474.83647 degrees, so "21475" raises the overflow error.
    if (deborde || v > std::numeric_limits<int32_t>::max())
        throw RuntimeError::depassement();
    return int32_t(negatif ? -v : v);
}

int32_t LitAltitude(QStringView text) {
    text = sansBlancs(text);
    // The value is cut at the separator, so "123.9" reads 123; ".5" leaves an empty text, which
    // reads 0.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'.' || text[i] == u',') {
            text = text.left(i);
            break;
        }
    text = sansBlancs(text);
    if (text.isEmpty())
        return 0;
    if (text == u"-" || text == u"+") // "-.5" is cut to "-": a value of 0
        return 0;
    return LireEntier(text);
}

std::optional<int32_t> EntierSiNumerique(QStringView text) {
    try {
        // LireEntier's RuntimeError becomes an empty result here.
        return LireEntier(text);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

std::optional<Currency> LireMonnaie(QStringView text) {
    text = sansBlancs(text);
    const QString separateur = QLocale().decimalPoint();
    qsizetype i = 0;
    bool negatif = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negatif = text[i] == u'-';
        ++i;
    }
    int64_t entier = 0;
    int chiffres = 0;
    for (; i < text.size() && estChiffre(text[i]); ++i, ++chiffres) {
        // The check before each multiplication keeps entier * 10 and later entier * 10000 within
        // int64.
        if (entier > (int64_t(1) << 40))
            return std::nullopt;
        entier = entier * 10 + (text[i].unicode() - u'0');
    }
    // Up to four decimals kept, the fifth decides the rounding (halves to even
    // only matter at exactly five with nothing after, which this reproduces).
    int64_t decimales = 0;
    int lues = 0;
    int suivant = -1;
    bool resteNonNul = false;
    if (i < text.size() &&
        (text[i] == u'.' || text[i] == u',' || text.mid(i).startsWith(separateur))) {
        i += text[i] == u'.' || text[i] == u',' ? 1 : separateur.size();
        for (; i < text.size() && estChiffre(text[i]); ++i, ++chiffres) {
            const int c = text[i].unicode() - u'0';
            if (lues < 4) {
                decimales = decimales * 10 + c;
                ++lues;
            } else if (suivant < 0) {
                suivant = c;
            } else if (c != 0) {
                resteNonNul = true;
            }
        }
    }
    if (i != text.size() || chiffres == 0)
        return std::nullopt;
    for (; lues < 4; ++lues)
        decimales *= 10;
    int64_t brut = entier * 10000 + decimales;
    // The magnitude is rounded before the sign is applied, so negatives round the same way:
    // "1.23455" gives 12345, then 5 on an odd value gives 12346; "1.23445" stays 12344.
    if (suivant > 5 || (suivant == 5 && (resteNonNul || brut % 2 != 0)))
        ++brut;
    return Currency::fromRaw(negatif ? -brut : brut);
}

QString TexteMonnaie(Currency value) {
    // toPlainString writes a point, which is swapped for the regional separator so that
    // LireMonnaie can read the text back.
    QString text = value.toPlainString();
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0)
        text.replace(point, 1, QLocale().decimalPoint());
    return text;
}

QDateTime LireDateTexte(QStringView text) {
    const auto d = lireDateLue(text);
    if (!d)
        return {};
    // A time without a zone is taken as local wall-clock time as written; with a zone, the offset
    // is removed to get UTC: "10:00+02:00" is 08:00 UTC, then local time.
    if (!d->decalage)
        return DateHeure(d->date, d->heure);
    const QDateTime utc = QDateTime(d->date, d->heure, Qt::UTC).addSecs(-*d->decalage);
    const QDateTime locale = utc.toLocalTime();
    return DateHeure(locale.date(), locale.time());
}

QDateTime LireDateNom(QStringView text) {
    QDateTime date = LireDateTexte(text);
    if (date.isValid())
        return date;
    // "2008-05-17:10:20:30" fails as it is (ISO expects T or a blank after the day), and the first
    // colon, the one after the date, is turned into the blank.
    const qsizetype deuxPoints = text.indexOf(u':');
    if (deuxPoints < 0)
        return {};
    QString avecBlanc = text.toString();
    avecBlanc[deuxPoints] = u' ';
    return LireDateTexte(avecBlanc);
}

QDateTime LireInstantTexte(QStringView text) {
    const auto d = lireDateLue(text);
    if (!d)
        return {};
    // Here a time without a zone is taken as UTC.
    if (!d->decalage)
        return QDateTime(d->date, d->heure, Qt::UTC);
    return QDateTime(d->date, d->heure, Qt::UTC).addSecs(-*d->decalage);
}

std::optional<InstantFichier> LireInstantFichier(QStringView text) {
    const auto d = lireDateLue(text);
    if (!d)
        return std::nullopt;
    constexpr int64_t kJour = 86400000;
    constexpr int64_t kJour1970 = 2440588; // the Julian day of 1 January 1970
    InstantFichier i;
    // Julian-day arithmetic avoids building a QDateTime for each point: 1970-01-02T00:00Z gives
    // (2440589 - 2440588) * 86400000 = 86400000, and "+01:00" would take 3600000 off that.
    i.ms = (d->date.toJulianDay() - kJour1970) * kJour + d->heure.msecsSinceStartOfDay() +
           d->millisecondes - int64_t(d->decalage.value_or(0)) * 1000;
    i.avecZone = d->decalage.has_value();
    return i;
}

QDateTime DateLocale(const InstantFichier& instant) {
    // This floors to the second, also before 1970: ms -1500 gives ((-500) + 1000) % 1000 = 500, so
    // -2000. Without a zone, the UTC fields are the wall-clock time as written.
    const int64_t secondes = instant.ms - (instant.ms % 1000 + 1000) % 1000;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(secondes, Qt::UTC);
    if (!instant.avecZone)
        return DateHeure(utc.date(), utc.time());
    const QDateTime locale = utc.toLocalTime();
    return DateHeure(locale.date(), locale.time());
}

QByteArray DateFichier(const QDateTime& date) {
    if (!date.isValid())
        throw RuntimeError::typeIncompatible();
    // The colon between date and time is the form that LireDateNom reads back.
    return date.toString(QStringLiteral("yyyy-MM-dd:HH:mm:ss")).toLatin1();
}

void AjouterEntierOctets(QByteArray& out, int64_t value) {
    char buffer[24];
    // 24 characters hold any int64 with its sign.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr - buffer);
}

void AjouterCoordOctets(QByteArray& out, int32_t value) {
    // The value is widened before negation, so the smallest int32 negates without overflow: -50000
    // gives "-0.50000" and 4512345 gives "45.12345".
    int64_t v = value;
    if (v < 0) {
        out.append('-');
        v = -v;
    }
    AjouterEntierOctets(out, v / 100000);
    char decimales[5];
    int64_t reste = v % 100000;
    // The five decimals are filled from the right, so leading zeros stay: 7 gives "00007".
    for (int k = 4; k >= 0; --k) {
        decimales[k] = char('0' + reste % 10);
        reste /= 10;
    }
    out.append('.');
    out.append(decimales, 5);
}
