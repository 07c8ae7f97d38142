// The relay that makes QXmlStreamReader hand a long text over in pieces, and
// the KML reader on long coordinate texts.
#include "common/progress.h"
#include "trackfiles/track_readers.h"
#include "trackfiles/xml_morceaux.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

QByteArray relaye(const QByteArray& document) {
    QBuffer source;
    source.setData(document);
    source.open(QIODevice::ReadOnly);
    XmlEnMorceaux relais(source);
    QByteArray sortie;
    char tampon[1000]; // smaller than the relay's blocks: reads of any size
    for (qint64 n; (n = relais.read(tampon, sizeof tampon)) > 0;)
        sortie.append(tampon, qsizetype(n));
    return sortie;
}

// What the XML reader makes of a document: each element's text (comments
// aside), the longest text it reported at once, and its error.
struct Lecture {
    QStringList textes;
    qsizetype plusLongMorceau = 0;
    QString erreur;
};

Lecture lire(const QByteArray& document) {
    QXmlStreamReader xml(document);
    Lecture l;
    QString texte;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            texte += xml.text();
            l.plusLongMorceau = std::max(l.plusLongMorceau, xml.text().size());
            break;
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement:
            l.textes << texte;
            texte.clear();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        l.erreur = QStringLiteral("%1:%2 %3")
                       .arg(xml.lineNumber())
                       .arg(xml.columnNumber())
                       .arg(xml.errorString());
    return l;
}

QByteArray lignes(int n, const char* fin) {
    QByteArray t;
    for (int i = 0; i < n; ++i)
        t += "5." + QByteArray::number(10000 + i) + ",45." + QByteArray::number(20000 + i) +
             ",210" + fin;
    return t;
}

TEST(XmlEnMorceaux, ALongTextComesInPiecesAndReadsTheSame) {
    const QByteArray longTexte = lignes(40000, "\r\n"); // about 900 KB
    const struct {
        const char* cas;
        QByteArray document;
    } cas[] = {
        {"CR LF", "<kml><coordinates>\r\n" + longTexte + "</coordinates></kml>"},
        {"LF", "<?xml version=\"1.0\"?>\n<a>" + lignes(40000, "\n") + "</a>"},
        {"blanks on one line", "<a>" + lignes(40000, " ") + "</a>"},
        {"entities", "<a>" + QByteArray(600000, ' ').replace(0, 5, "&amp;") + "&lt;\n</a>"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        const Lecture avant = lire(c.document);
        const QByteArray sortie = relaye(c.document);
        const Lecture apres = lire(sortie);
        EXPECT_TRUE(apres.erreur.isEmpty()) << apres.erreur.toStdString();
        EXPECT_EQ(apres.textes, avant.textes);
        EXPECT_GT(avant.plusLongMorceau, 250000);
        EXPECT_LE(apres.plusLongMorceau, 2 * XmlEnMorceaux::kMorceau + 100);
        EXPECT_GT(sortie.count("<!---->"), 2);
        EXPECT_EQ(sortie.count('\n'), c.document.count('\n')) << "no line added or split";
    }
}

// Inside markup the relay writes nothing, however long it is: attribute
// values (with ">" in them), comments, CDATA sections, processing
// instructions and a DOCTYPE's internal subset.
TEST(XmlEnMorceaux, MarkupIsLeftAlone) {
    const QByteArray blanc = lignes(20000, "\n");
    const QByteArray documents[] = {
        "<a b=\"x>y\n" + blanc + "\" c='>'>t</a>",
        "<a><!-- > -- \n" + blanc + "--></a>",
        "<a><![CDATA[ <b> ]] ]>\n" + blanc + "]]></a>",
        "<?pi ? > \n" + blanc + "?><a/>",
        "<!DOCTYPE a [ <!ENTITY e \"]>\n" + blanc + "\"> ]><a>&e;</a>",
    };
    for (const QByteArray& d : documents) {
        SCOPED_TRACE(d.left(30).toStdString());
        EXPECT_EQ(relaye(d), d);
    }
}

TEST(XmlEnMorceaux, AnErrorAfterALongTextIsOnTheSameLine) {
    const QByteArray documents[] = {
        "<a>\r\n" + lignes(30000, "\r\n") + "</b>",
        "<a>\n" + lignes(30000, "\n") + "x</a><",
        "<a>" + lignes(30000, " ") + "\n & </a>",
    };
    for (const QByteArray& d : documents) {
        const Lecture avant = lire(d);
        ASSERT_FALSE(avant.erreur.isEmpty());
        EXPECT_EQ(lire(relaye(d)).erreur.section(':', 0, 0), avant.erreur.section(':', 0, 0));
    }
}

// A track of 60 000 points, one per line and then all on one line, reads
// point for point as written, through the pieces.
TEST(LireKML, ALongLineStringReadsEveryPoint) {
    for (const char* fin : {"\r\n", " "}) {
        SCOPED_TRACE(fin);
        const QByteArray kml =
            "<kml><Placemark><name>2008-05-17:10:20:30</name><LineString><coordinates>\r\n" +
            lignes(60000, fin) + "</coordinates></LineString></Placemark></kml>";
        NullProgress progress;
        LectureEnv env(progress, QDateTime());
        const std::optional<PerformanceList> lu = LireKML(kml, env);
        ASSERT_TRUE(lu && lu->size() == 1);
        const GpsTable& t = lu->front().tabGPS;
        ASSERT_EQ(t.rows(), 60000);
        for (int i : {1, 2, 3000, 29999, 45678, 60000}) {
            EXPECT_EQ(t.value(1, i), 4500000 + 20000 + i - 1) << i;
            EXPECT_EQ(t.value(2, i), 500000 + 10000 + i - 1) << i;
            EXPECT_EQ(t.value(3, i), 210) << i;
        }
    }
}

} // namespace
