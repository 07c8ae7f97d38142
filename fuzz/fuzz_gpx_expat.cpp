#include "fuzz/fuzz_gpx_expat.h"

#include "common/date_time.h"
#include "common/progress_recorder.h"
#include "common/runtime_error.h"
#include "fuzz/fuzz_entries.h"
#include "trackfiles/gpx_elements.h"
#include "trackfiles/gpx_reader.h"
#include "trackfiles/xml_expat.h"

#include <QBuffer>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <string>

namespace {
// A file on a device that hands out at most a few bytes a read, so that
// expat's blocks end anywhere: inside a tag, a name, a character.
class LectureParPetitsBouts final : public QBuffer {
public:
    LectureParPetitsBouts(const QByteArray& octets, qint64 bout) : m_bout(bout) {
        setData(octets);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        return QBuffer::readData(data, std::min(maxSize, m_bout));
    }

private:
    qint64 m_bout;
};

void decrireTable(QTextStream& s, const IntTable& t) {
    s << " [" << t.columns() << 'x' << t.rows() << ']';
    for (int r = 1; r <= t.rows(); ++r)
        for (int c = 1; c <= t.columns(); ++c)
            s << ' ' << t.value(c, r);
    s << '\n';
}

void decrireTexte(QTextStream& s, const QString& texte) {
    s << (texte.isNull() ? "null" : '"' + texte + '"') << '\n';
}

void decrireDate(QTextStream& s, const QDateTime& d) {
    s << (d.isValid() ? d.toString(Qt::ISODateWithMs) : QStringLiteral("-")) << ' '
      << int(d.timeSpec()) << '\n';
}

// Everything a reading gives, as text: what it returned or raised, the step
// reached, the waypoints left in the environment and every call to the wait
// panel.
using Lecture = std::function<std::optional<PerformanceList>(LectureEnv&)>;

std::string lire(int arret, const Lecture& lecture) {
    ProgressRecorder panneau;
    panneau.pressStopAtStep(arret);
    LectureEnv env(panneau, DateHeure(2012, 5, 7, 8, 3, 9));
    QString texte;
    QTextStream s(&texte);
    try {
        const std::optional<PerformanceList> liste = lecture(env);
        if (!liste) {
            s << "arrêt\n";
        } else {
            for (const Performance& p : *liste) {
                s << "perf " << p.Primaire << ' ' << p.Temps << ' ' << p.Distance << ' '
                  << p.VitMoy.raw() << ' ' << p.VitMax.raw() << ' ' << p.NbPoints << ' '
                  << p.MinLong << ' ' << p.MaxLong << ' ' << p.MinLat << ' ' << p.MaxLat << ' '
                  << p.MaxAlt << ' ' << p.MinAlt << ' ' << p.CumulPlus << ' ' << p.CumulMoins << ' '
                  << p.KCal << ' ' << p.FCMoy << ' ' << p.FCMax << ' ' << p.NbWayPoints << '\n';
                decrireDate(s, p.DatePerf);
                decrireTexte(s, p.Comment);
                decrireTexte(s, p.SportAppareil);
                decrireTable(s, p.tabGPS);
                decrireTable(s, p.tabWP);
                for (const QString& nom : p.NomsWP)
                    decrireTexte(s, nom);
            }
        }
    } catch (const RuntimeError& e) {
        s << "erreur " << e.number << ' ' << e.description << '\n';
    }
    s << "étape " << env.ligne << " panneau " << env.panneauOuvert << '\n';
    decrireTable(s, env.waypoints);
    for (const QString& nom : env.nomsWaypoints)
        decrireTexte(s, nom);
    s << "titres " << panneau.titles().join('|') << " infos " << panneau.infos().join('|')
      << " valeurs";
    for (int32_t v : panneau.values())
        s << ' ' << v;
    s << " max " << panneau.max() << '\n';
    s.flush();
    return texte.toStdString();
}

// The reading of expat alone, where it does not give up.
struct ExpatAbandonne {};

Lecture expatSeul(QIODevice& fichier) {
    return [&fichier](LectureEnv& env) {
        env.ligne = 10;
        ElementsGPX elements(env);
        if (!ParcourirXmlExpat(fichier, elements))
            throw ExpatAbandonne();
        return elements.finir();
    };
}

// lire() of expat alone; nothing when it gives up.
std::optional<std::string> lireExpatSeul(int arret, QIODevice& fichier) {
    try {
        return lire(arret, expatSeul(fichier));
    } catch (const ExpatAbandonne&) {
        return std::nullopt;
    }
}
} // namespace

void GpxExpatContreQt(const uint8_t* data, size_t size) {
    const QByteArray octets(reinterpret_cast<const char*>(data), qsizetype(size));
    // Stop pressed at the first or second step of the panel, or never.
    const int arret = int(size % 3);
    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    const std::string qt = lire(arret, [&](LectureEnv& env) { return LireGPXAvecQt(tampon, env); });
    QBuffer tampon2;
    tampon2.setData(octets);
    tampon2.open(QIODevice::ReadOnly);
    const std::string expat = lire(arret, [&](LectureEnv& env) { return LireGPX(tampon2, env); });
    if (expat != qt)
        throw FuzzFailure("expat:\n" + expat + "\nQXmlStreamReader:\n" + qt);
    // expat alone, given the file whole then in blocks of 1 to 13 bytes: it
    // gives up on both or on neither, and reads what QXmlStreamReader reads.
    // (QXmlStreamReader itself, on a device that hands out a few bytes at a
    // time, may take a pause in the data for a premature end.)
    QBuffer tampon3;
    tampon3.setData(octets);
    tampon3.open(QIODevice::ReadOnly);
    const std::optional<std::string> entier = lireExpatSeul(arret, tampon3);
    const qint64 bout = qint64(1 + size % 13);
    LectureParPetitsBouts bouts(octets, bout);
    const std::optional<std::string> parBouts = lireExpatSeul(arret, bouts);
    if (entier.has_value() != parBouts.has_value())
        throw FuzzFailure("expat gives up on the file whole or in blocks of " +
                          std::to_string(bout) + " bytes, not on both");
    if (parBouts && *parBouts != qt)
        throw FuzzFailure("expat in blocks of " + std::to_string(bout) + " bytes:\n" + *parBouts +
                          "\nQXmlStreamReader:\n" + qt);
}
