/*
 * Builds in memory the bytes of the four track file layouts: the program's sectioned TXT, KML, GPX
 * and CSV. Each function reserves an estimated size, then appends CR LF lines through ligne, with
 * integers written by AjouterEntierOctets and degree coordinates by AjouterCoordOctets. The TXT
 * text names each performance by its date, and that same name is used in the "[TP]" list, the
 * section header and the "Location" line. The point order and the field positions match what
 * LireTXT reads back.
 */
#include "trackfiles/track_writers.h"

#include "trackfiles/file_text.h"
#include "trackfiles/track_values.h"

namespace {
constexpr char kFin[] = "\r\n";

void ligne(QByteArray& out, const char* text) {
    out.append(text);
    out.append(kFin);
}

// A performance without a date (read from a file that gave none) has an
// empty name, which reads back as no date.
QByteArray DateOuVide(const QDateTime& date) {
    return date.isValid() ? DateFichier(date) : QByteArray();
}

// "#000": at least three digits, the sign in front.
void ajouterTroisChiffres(QByteArray& out, int32_t n) {
    // Widened before negating, so that the lowest int32_t also gets its sign. For example -7 gives
    // "-007", 42 gives "042" and 1234 gives "1234".
    int64_t v = n;
    if (v < 0) {
        out.append('-');
        v = -v;
    }
    if (v < 100)
        out.append(v < 10 ? "00" : "0");
    AjouterEntierOctets(out, v);
}
} // namespace

QByteArray TexteTXT(const QDateTime& moment, const std::vector<SectionTXT>& sections) {
    // Only a capacity hint, and the output may outgrow it. One section with 10 points and 2
    // waypoints reserves 64 + 96 + 240 + 80 = 480 bytes.
    size_t taille = 64;
    for (const SectionTXT& s : sections)
        taille += 96 + s.points.size() * 24 + s.waypoints.size() * 40;
    QByteArray out;
    out.reserve(qsizetype(taille));

    ligne(out, "[Date]");
    out.append("1=");
    out.append(moment.toString(QStringLiteral("yyyy-MM-dd-HH:mm:ss")).toLatin1());
    out.append(kFin);
    ligne(out, "[TP]");
    // The names are computed once, so the "[TP]" entry, the section header and the "Location" line
    // carry identical text. The reader finds a performance's section by that text.
    std::vector<QByteArray> dates;
    dates.reserve(sections.size());
    for (size_t p = 0; p < sections.size(); ++p) {
        const QDateTime& date = sections[p].date;
        dates.push_back(date.isValid() ? DateFichier(date) : QByteArray(kSansDateTXT));
        AjouterEntierOctets(out, int64_t(p + 1));
        out.append('=');
        out.append(dates.back());
        out.append(kFin);
    }
    // The list ends with "NONE" under the next key, so two sections give "3=NONE". The reader
    // stops at the first entry that is neither a date nor kSansDateTXT.
    AjouterEntierOctets(out, int64_t(sections.size() + 1));
    out.append("=NONE");
    out.append(kFin);

    for (size_t p = 0; p < sections.size(); ++p) {
        const SectionTXT& s = sections[p];
        out.append('[');
        out.append(dates[p]);
        out.append(']');
        out.append(kFin);
        // The fields are name, time, distance and then an empty last field. The reader takes
        // fields 2 and 3.
        out.append("Location=");
        out.append(dates[p]);
        out.append(',');
        out.append(EncoderWindows1252(s.temps));
        out.append(',');
        out.append(EncoderWindows1252(s.distance));
        out.append(',');
        out.append(kFin);
        if (!s.vitesse.isEmpty()) {
            out.append("SPEED=");
            out.append(EncoderWindows1252(s.vitesse));
            out.append(kFin);
        }
        // Point keys restart at 1 in each section and have no gaps, because the reader stops at
        // the first missing key.
        int64_t i = 0;
        for (const PointExport& pt : s.points) {
            AjouterEntierOctets(out, ++i);
            out.append('=');
            AjouterEntierOctets(out, pt.lat);
            out.append(',');
            AjouterEntierOctets(out, pt.lon);
            out.append(kFin);
        }
        // A performance without waypoints gets no "[Location]" section at all.
        if (s.waypoints.empty())
            continue;
        // The section follows its performance's points directly. The reader gives each
        // "[Location]" to the performance whose section comes just before it.
        ligne(out, "[Location]");
        int64_t w = 0;
        for (const WaypointExport& wp : s.waypoints) {
            AjouterEntierOctets(out, ++w);
            out.append('=');
            ajouterTroisChiffres(out, wp.numero);
            // The second field is written as 0. The reader takes valeur, lat and lon from fields
            // 3, 4 and 5.
            out.append(",0,");
            AjouterEntierOctets(out, wp.valeur);
            out.append(',');
            AjouterEntierOctets(out, wp.lat);
            out.append(',');
            AjouterEntierOctets(out, wp.lon);
            out.append(kFin);
        }
    }
    return out;
}

QByteArray TexteKML(const QDateTime& date, const std::vector<PointExport>& points) {
    // Used for the folder name, the placemark name and the description, so an undated track has
    // all three empty.
    const QByteArray d = DateOuVide(date);
    QByteArray out;
    out.reserve(qsizetype(700 + points.size() * 32));
    ligne(out, "<kml xmlns=\"http://earth.google.com/kml/2.0\">");
    ligne(out, "   <Folder>");
    out.append("      <name>" + d + "</name>" + kFin);
    ligne(out, "      <open>1</open>");
    ligne(out, "      <Placemark>");
    out.append("         <description>" + d + "</description>" + kFin);
    out.append("         <name>" + d + "</name>" + kFin);
    ligne(out, "         <styleUrl>root://styleMaps#default+nicon=0x467+hicon=0x477</styleUrl>");
    ligne(out, "         <Style>");
    ligne(out, "            <LineStyle id=\"khLineStyle989\">");
    ligne(out, "               <color>7f0000ff</color>");
    ligne(out, "               <width>3</width>");
    ligne(out, "            </LineStyle>");
    ligne(out, "         </Style>");
    ligne(out, "         <LineString>");
    ligne(out, "            <tessellate>1</tessellate>");
    ligne(out, "            <coordinates>");
    for (const PointExport& pt : points) {
        // KML order: longitude, then latitude, then the altitude in whole metres.
        AjouterCoordOctets(out, pt.lon);
        out.append(',');
        AjouterCoordOctets(out, pt.lat);
        out.append(',');
        AjouterEntierOctets(out, pt.alt);
        out.append(kFin);
    }
    ligne(out, "            </coordinates>");
    ligne(out, "         </LineString>");
    ligne(out, "      </Placemark>");
    ligne(out, "   </Folder>");
    ligne(out, "</kml>");
    return out;
}

QByteArray TexteGPX(const QDateTime& date, const std::vector<PointExport>& points) {
    const QByteArray d = DateOuVide(date);
    QByteArray out;
    out.reserve(qsizetype(400 + points.size() * 64));
    ligne(out, "<?xml version=\"1.0\"?>");
    ligne(out, "<gpx version=\"1.0\" creator=\"VELA Software\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xmlns=\"http://www.topografix.com/GPX/1/0\" "
               "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/0 "
               "http://www.topografix.com/GPX/1/0/gpx.xsd\">");
    ligne(out, "<trk>");
    out.append("<name>" + d + "</name>" + kFin);
    ligne(out, "<trkseg>");
    for (const PointExport& pt : points) {
        out.append("<trkpt lat=\"");
        AjouterCoordOctets(out, pt.lat);
        out.append("\" lon=\"");
        AjouterCoordOctets(out, pt.lon);
        out.append(" \">");
        out.append(kFin);
        out.append("<ele>");
        AjouterEntierOctets(out, pt.alt);
        out.append("</ele></trkpt>");
        out.append(kFin);
    }
    ligne(out, "</trkseg>");
    ligne(out, "</trk>");
    ligne(out, "</gpx>");
    return out;
}

QByteArray TexteCSV(const std::vector<PointExport>& points) {
    QByteArray out;
    out.reserve(qsizetype(32 + points.size() * 26));
    ligne(out, " Longtitude, Latitude,");
    for (const PointExport& pt : points) {
        // Longitude comes first, as in the header, and each line ends with a comma.
        AjouterCoordOctets(out, pt.lon);
        out.append(", ");
        AjouterCoordOctets(out, pt.lat);
        out.append(',');
        out.append(kFin);
    }
    return out;
}
