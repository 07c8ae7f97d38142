#include "trackfiles/track_readers.h"

#include "common/gx_lib.h"
#include "common/runtime_error.h"
#include "trackfiles/file_text.h"
#include "trackfiles/relais_blocs.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>
#include <cstring>
#include <functional>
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

// Called for every element of a file: a plain walk over a short name.
QStringView NomLocalXML(QStringView nom) {
    for (qsizetype i = nom.size(); i > 0; --i)
        if (nom[i - 1] == u':')
            return nom.sliced(i);
    return nom;
}

namespace {
char16_t minusculeAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}
} // namespace

// Names are ASCII nearly always and compared as such, a character at a time;
// past the first character outside ASCII the whole name goes through the
// Unicode case folding ("heartRateTrac\u212A", with a Kelvin sign, is still
// "heartRateTrack").
bool MemeNomXML(QStringView nom, QLatin1StringView attendu) {
    if (nom.size() != attendu.size())
        return false;
    for (qsizetype i = 0; i < nom.size(); ++i) {
        const char16_t c = nom[i].unicode();
        const char16_t a = attendu[i].unicode();
        if (c == a)
            continue;
        if (c >= 0x80 || a >= 0x80)
            return nom.compare(attendu, Qt::CaseInsensitive) == 0;
        if (minusculeAscii(c) != minusculeAscii(a))
            return false;
    }
    return true;
}

QStringView AttributXML(const QXmlStreamAttributes& attributs, QLatin1StringView nom) {
    for (const QXmlStreamAttribute& a : attributs)
        if (MemeNomXML(NomLocalXML(a.qualifiedName()), nom))
            return a.value();
    return {};
}

namespace {
constexpr qint64 kBlocLecture = 1 << 16;

// A file in another encoding, given as UTF-8 block by block. The XML
// declaration of the first block is made to say UTF-8, which it now is.
class RelaisUtf8 final : public RelaisParBlocs {
public:
    using Decodeur = std::function<QString(QByteArrayView)>;

    RelaisUtf8(QIODevice& source, Decodeur decodeur)
        : RelaisParBlocs(source), m_decodeur(std::move(decodeur)) {}

protected:
    void transformer(QByteArrayView bloc) override {
        QString texte = m_decodeur(bloc);
        if (m_premier) {
            m_premier = false;
            declarerUtf8(texte);
        }
        m_sortie = texte.toUtf8();
    }

private:
    static void declarerUtf8(QString& texte) {
        if (!texte.startsWith(QLatin1StringView("<?xml")))
            return;
        const qsizetype fin = texte.indexOf(QLatin1StringView("?>"));
        if (fin < 0)
            return;
        static const QRegularExpression encodage(
            QStringLiteral(R"(encoding\s*=\s*(["'])[^"']*\1)"));
        QString declaration = texte.left(fin);
        declaration.replace(encodage, QStringLiteral("encoding=\"UTF-8\""));
        texte.replace(0, fin, declaration);
    }

    Decodeur m_decodeur;
    bool m_premier = true;
};

std::unique_ptr<QIODevice> relais(QIODevice& fichier, QStringConverter::Encoding encodage) {
    auto decodeur = std::make_shared<QStringDecoder>(encodage);
    return std::make_unique<RelaisUtf8>(
        fichier, [decodeur](QByteArrayView bloc) { return QString(decodeur->decode(bloc)); });
}
} // namespace

std::unique_ptr<QIODevice> DonnerFichierXML(QXmlStreamReader& xml, QIODevice& fichier) {
    std::unique_ptr<QIODevice> r;
    const QByteArray debut = fichier.peek(3);
    if (debut.startsWith("\xFF\xFE") || debut.startsWith("\xFE\xFF")) {
        r = relais(fichier, debut.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                         : QStringConverter::Utf16BE);
    } else {
        // Is the whole file UTF-8? One pass over it, a block at a time.
        VerifUtf8 verif;
        QByteArray bloc(kBlocLecture, Qt::Uninitialized);
        for (;;) {
            const qint64 lu = fichier.read(bloc.data(), bloc.size());
            if (lu < 0)
                throw RuntimeError::accesFichier();
            if (lu == 0 || !verif.ajouter(QByteArrayView(bloc.constData(), qsizetype(lu))))
                break;
        }
        if (!fichier.seek(0))
            throw RuntimeError::accesFichier();
        if (verif.finir()) {
            xml.setDevice(&fichier);
            return nullptr;
        }
        if (debut.startsWith("\xEF\xBB\xBF"))
            r = relais(fichier, QStringConverter::Utf8);
        else
            r = std::make_unique<RelaisUtf8>(fichier,
                                             [](QByteArrayView b) { return DepuisWindows1252(b); });
    }
    xml.setDevice(r.get());
    return r;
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
