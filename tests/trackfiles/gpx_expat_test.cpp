// The GPX reader on expat: what QXmlStreamReader would refuse or read
// otherwise goes back to it, with its message word for word; expat's blocks
// may end anywhere in the file.
#include "common/date_time.h"
#include "common/progress.h"
#include "common/runtime_error.h"
#include "trackfiles/gpx_reader.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

LectureEnv envLectureExpat(Progress& progress) {
    return LectureEnv(progress, DateHeure(2012, 5, 7, 8, 3, 9));
}

QString erreurXml(int ligne, int colonne) {
    return QStringLiteral("Fichier XML incorrect ou incomplet à la ligne %1, colonne %2")
        .arg(ligne)
        .arg(colonne);
}

// A file on a device that hands out at most a few bytes a read.
class DeviceParBouts final : public QBuffer {
public:
    DeviceParBouts(const QByteArray& octets, qint64 bout) : m_bout(bout) {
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

// The points (latitude, longitude, altitude) of each performance, then the
// waypoints' positions and names, as one text to compare.
std::string resumeLecture(const PerformanceList& liste) {
    QString s;
    for (const Performance& p : liste) {
        s += QStringLiteral("perf %1 [%2]")
                 .arg(p.NbPoints)
                 .arg(p.DatePerf.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        for (int r = 1; r <= p.tabGPS.rows(); ++r)
            s += QStringLiteral(" %1,%2,%3")
                     .arg(p.tabGPS.value(1, r))
                     .arg(p.tabGPS.value(2, r))
                     .arg(p.tabGPS.value(3, r));
        for (int w = 1; w <= p.tabWP.rows(); ++w)
            s += QStringLiteral(" wpt %1,%2 ").arg(p.tabWP.value(1, w)).arg(p.tabWP.value(2, w)) +
                 p.NomsWP.value(w - 1);
        s += '\n';
    }
    return s.toStdString();
}

TEST(LectureGPXExpat, AFileExpatTakesAndQtRefusesKeepsQtsMessage) {
    const struct {
        const char* gpx;
        int numero;
        QString texte;
        int etape;
    } cas[] = {
        // Names QXmlStreamReader refuses without namespaces; expat takes them.
        {"<gpx><trk><trkseg><trkpt lat='1' lon='2'/></trkseg></trk>\n<a:b:c/></gpx>", 5,
         erreurXml(2, 5), 20},
        {"<gpx><trk><trkseg><trkpt lat='1' lon='2'/></trkseg></trk><?a:b x?></gpx>", 5,
         erreurXml(1, 61), 20},
        {"<?xml version='1.1'?>\n<gpx><trk><trkseg><trkpt lat='1' lon='2'/></trkseg></trk></gpx>",
         5, erreurXml(1, 21), 20},
        // Refused before a coordinate expat would have refused first.
        {"<gpx>\n<a:b:c/><trk><trkseg><trkpt lat='abc' lon='2'/></trkseg></trk></gpx>", 5,
         erreurXml(2, 5), 20},
        // Both refuse, each at its own place: QXmlStreamReader's is the one given.
        {"<gpx><trk><trkseg><trkpt lat='1' lon='2'/></trkseg></trk></gpx>\nx", 5, erreurXml(2, 1),
         20},
        {"<gpx><trk><name>&e;</name><trkseg><trkpt lat='1' lon='2'/></trkseg></trk></gpx>", 5,
         erreurXml(1, 19), 20},
        {"<gpx><trk><trkseg><trkpt lat='1' lon='2'><ele>12<!-- coup", 5, erreurXml(1, 57), 20},
        {"<gpx><wpt lat='1' lon='2'><name>A\x01</name></wpt></gpx>", 5, erreurXml(1, 34), 20},
        // The reader's own refusals, at their step.
        {"<gpx>\n  <x a:1='2'/><trk><trkseg><trkpt lat='abc' lon='2'/></trkseg></trk></gpx>", 13,
         QStringLiteral("Type incompatible"), 30},
        {"<gpx><trk><trkseg><trkpt lat='1' lon='2'><ele>haut</ele></trkpt></trkseg></trk></gpx>",
         13, QStringLiteral("Type incompatible"), 30},
    };
    for (const auto& c : cas) {
        NullProgress progress;
        LectureEnv env = envLectureExpat(progress);
        try {
            LireGPX(QByteArray(c.gpx), env);
            ADD_FAILURE() << "lu sans erreur : " << c.gpx;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number, c.numero) << c.gpx;
            EXPECT_EQ(e.description.toStdString(), c.texte.toStdString()) << c.gpx;
            EXPECT_EQ(env.ligne, c.etape) << c.gpx;
        }
    }
}

TEST(LectureGPXExpat, AFileQtTakesAndExpatRefusesIsReadAsQtReadsIt) {
    const struct {
        const char* gpx;
        const char* attendu;
    } cas[] = {
        // A document type declaration inside an element.
        {"<gpx><trk><trkseg><!DOCTYPE x><trkpt lat='1' lon='2'/><trkpt lat='1.5' lon='2'/>"
         "</trkseg></trk></gpx>",
         "perf 2 [] 100000,200000,0 150000,200000,0\n"},
        // An entity of the file's own declaration.
        {"<!DOCTYPE gpx [<!ENTITY e 'Col'>]><gpx><trk><trkseg><trkpt lat='1' lon='2'/>"
         "</trkseg></trk><wpt lat='3' lon='4'><name>&e;</name></wpt></gpx>",
         "perf 1 [] 100000,200000,0 wpt 300000,400000 Col\n"},
    };
    for (const auto& c : cas) {
        NullProgress progress;
        LectureEnv env = envLectureExpat(progress);
        const std::optional<PerformanceList> liste = LireGPX(QByteArray(c.gpx), env);
        ASSERT_TRUE(liste) << c.gpx;
        EXPECT_EQ(resumeLecture(*liste), c.attendu) << c.gpx;
    }
}

// The name of the waypoint is the text as the declared encoding reads the
// bytes; a declaration expat does not know as UTF-8 goes to QXmlStreamReader.
TEST(LectureGPXExpat, TheDeclaredEncodingDecodesTheTexts) {
    const struct {
        const char* declaration;
        const char16_t* nom;
    } cas[] = {
        {"<?xml version='1.0' encoding='utf-8'?>", u"Cr\u00EAte"},
        {"<?xml version='1.0'?>", u"Cr\u00EAte"},
        {"<?xml version='1.0' encoding='ISO-8859-1'?>", u"Cr\u00C3\u00AAte"},
        {"<?xml version='1.0' encoding='latin1'?>", u"Cr\u00C3\u00AAte"},
        {"<?xml version='1.0' encoding='windows-1252'?>", u"Cr\u00C3\u00AAte"},
        {"<?xml version='1.0' encoding='US-ASCII'?>", u"Cr\uFFFD\uFFFDte"},
    };
    for (const auto& c : cas) {
        NullProgress progress;
        LectureEnv env = envLectureExpat(progress);
        const QByteArray gpx = QByteArray(c.declaration) +
                               "<gpx><wpt lat='1' lon='2'><name>Cr\xC3\xAAte</name></wpt></gpx>";
        ASSERT_TRUE(LireGPX(gpx, env)) << c.declaration;
        EXPECT_EQ(env.nomsWaypoints.join('|').toStdU16String(), std::u16string(c.nom))
            << c.declaration;
    }
    NullProgress progress;
    LectureEnv env = envLectureExpat(progress);
    try {
        LireGPX(QByteArray("<?xml version='1.0' encoding='UTF-16'?><gpx/>"), env);
        ADD_FAILURE() << "UTF-8 lu comme UTF-16";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.description.toStdString(), erreurXml(1, 39).toStdString());
    }
}

// A U+FEFF inside the file is a character of its text, wherever it stands
// in a text; only the one that starts the file is a byte-order mark.
TEST(LectureGPXExpat, AZeroWidthNoBreakSpaceInATextIsKept) {
    const struct {
        const char* gpx;
        const char16_t* nom;
    } cas[] = {
        {"<gpx><wpt lat='1' lon='2'><name>\xEF\xBB\xBF"
         "abc</name></wpt></gpx>",
         u"\uFEFFabc"},
        {"<gpx><wpt lat='1' lon='2'><name>a<!--c-->\xEF\xBB\xBF\xC3\xA9</name></wpt></gpx>",
         u"a\uFEFF\u00E9"},
        {"<gpx><wpt lat='1' lon='2'><name>a&#xFEFF;b</name></wpt></gpx>", u"a\uFEFFb"},
        {"\xEF\xBB\xBF<gpx><wpt lat='1' lon='2'><name>\xC3\xA9</name></wpt></gpx>", u"\u00E9"},
    };
    for (const auto& c : cas) {
        NullProgress progress;
        LectureEnv env = envLectureExpat(progress);
        ASSERT_TRUE(LireGPX(QByteArray(c.gpx), env)) << c.gpx;
        EXPECT_EQ(env.nomsWaypoints.join('|').toStdU16String(), std::u16string(c.nom)) << c.gpx;
    }
}

// The file is read a block of 64 KiB at a time: whatever the block's end
// falls in (a tag's name, an attribute's value, a character of several
// bytes, a text), the reading is the same as QXmlStreamReader's.
TEST(LectureGPXExpat, ABlockEndsAnywhereInTheFile) {
    const QByteArray corps =
        "<trk><name>2008-05-17:10:20:30</name><trkseg><trkpt lat='45.12345' lon='5.6789'>"
        "<ele>212</ele></trkpt><trkpt lat='45.2' lon='5.7'/></trkseg></trk>"
        "<wpt lat='1.5' lon='2.5'><name>Cr\xC3\xAAte \xF0\x9F\x98\x80 "
        "\xE2\x9C\x93</name></wpt></gpx>";
    const std::string attendu =
        "perf 2 [2008-05-17 10:20:30] 4512345,567890,212 4520000,570000,212 "
        "wpt 150000,250000 Cr\xC3\xAAte \xF0\x9F\x98\x80 \xE2\x9C\x93\n";
    const qsizetype bloc = 1 << 16;
    for (qsizetype decalage = 0; decalage < corps.size(); ++decalage) {
        // The block ends decalage bytes into the body.
        const QByteArray gpx = "<gpx><!--" + QByteArray(bloc - 12 - decalage, ' ') + "-->" + corps;
        NullProgress progress;
        LectureEnv env = envLectureExpat(progress);
        const std::optional<PerformanceList> liste = LireGPX(gpx, env);
        ASSERT_TRUE(liste) << decalage;
        EXPECT_EQ(resumeLecture(*liste), attendu) << decalage;
    }
    // Blocks of 1 to 7 bytes: every byte of the file ends one.
    for (qint64 bout = 1; bout <= 7; ++bout) {
        DeviceParBouts fichier("<gpx>" + corps, bout);
        NullProgress progress;
        LectureEnv env = envLectureExpat(progress);
        const std::optional<PerformanceList> liste = LireGPX(fichier, env);
        ASSERT_TRUE(liste) << bout;
        EXPECT_EQ(resumeLecture(*liste), attendu) << bout;
    }
}

} // namespace
