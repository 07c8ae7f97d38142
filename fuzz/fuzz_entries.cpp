/*
 * Defines fuzz targets: functions that take a byte buffer and throw FuzzFailure when a checked
 * property fails. The decoder targets turn the bytes into a transfer text and require a silent
 * success with consistent tables or a failure with one message. The reader targets accept a
 * RuntimeError but check any list returned. The stored-text targets compare the program's parsers
 * with plain re-readings and with round trips through its writers, and the profile target compares
 * ProfilPrive with two ReferenceProfile readings. FuzzTargets adds the targets of three other
 * files, FindFuzzTarget looks one up by name, and PrepareFuzzing sets the time zone, the locale
 * and the debug folder.
 */
#include "fuzz/fuzz_entries.h"

#include "common/date_time.h"
#include "common/messages_recorder.h"
#include "common/progress.h"
#include "common/runtime_error.h"
#include "database/track_text.h"
#include "database/waypoint_text.h"
#include "fuzz/fuzz_entries_appareils.h"
#include "fuzz/fuzz_entries_fichiers.h"
#include "fuzz/fuzz_gpx_expat.h"
#include "fuzz/fuzz_online.h"
#include "fuzz/reference_profile.h"
#include "trackfiles/file_text.h"
#include "trackfiles/private_profile.h"
#include "trackfiles/track_format.h"
#include "trackfiles/track_readers.h"
#include "watch/decoders.h"

#include <QLocale>
#include <QTemporaryDir>

#include <array>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool condition, const std::string& what) {
    if (!condition)
        throw FuzzFailure(what);
}

std::string str(const QString& s) { return s.toStdString(); }

QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// --- Transfer decoders ---

// The folder the decoders write their debug files into.
const QString& debugFolder() {
    // The static unique_ptr keeps the temporary folder alive for the whole process, and its path
    // is computed only once.
    static const std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    static const QString path = folder->path();
    return path;
}

// Random bytes rarely look like "128 0 18 ": the first byte chooses between
// the rest as it is and the rest as a byte text, each byte written as its
// decimal value and a blank, the form the exchange builds. The second form
// lets the fuzzer work on the watch's binary layout directly.
QByteArray transferText(const uint8_t* data, size_t size) {
    // Empty input gives an empty text, so the decoders also see the empty case.
    if (size == 0)
        return {};
    // Bit 0 of the first byte chooses the form. For example, {0, 128, 0, 18} is even and gives
    // "128 0 18 ", while an odd first byte passes the rest as raw bytes.
    if (data[0] & 1)
        return bytesOf(data + 1, size - 1);
    QByteArray text;
    // Each byte takes at most three digits plus a blank.
    text.reserve(qsizetype(size) * 4);
    for (size_t i = 1; i < size; ++i) {
        text += QByteArray::number(data[i]);
        text += ' ';
    }
    return text;
}

// A decoder either succeeds without a word or fails with exactly one message.
void checkOutcome(bool ok, const MessagesRecorder& messages) {
    if (ok)
        check(messages.empty(), "success with a message: " + str(messages.texts()));
    else
        check(messages.count() == 1, "failure with " + std::to_string(messages.count()) +
                                         " messages: " + str(messages.texts()));
}

// columns is the point-table width that the decoder must produce: 4 for DecodeBuf and 9 for
// DecodeBuf500, as set in kTargets.
void checkDecodedList(const PerformanceList& list, int columns) {
    for (const Performance& p : list) {
        check(p.tabGPS.columns() == columns, "point table of the wrong width");
        check(p.NbPoints == p.tabGPS.rows(), "NbPoints " + std::to_string(p.NbPoints) +
                                                 " for " + std::to_string(p.tabGPS.rows()) +
                                                 " points");
        check(p.DatePerf.isValid(), "performance without a date");
    }
}

template <auto Decoder, int Columns> void decodePerformances(const uint8_t* data, size_t size) {
    const QByteArray text = transferText(data, size);
    MessagesRecorder messages;
    NullProgress progress;
    DecodeEnv env(progress);
    env.dataFolder = debugFolder();
    PerformanceList list(1); // a previous content that a success must replace
    const Status status = Decoder(text, list, env);
    const bool ok = status.ok();
    // The status is turned into recorded messages before checking, so checkOutcome counts what the
    // user would see.
    Signale(messages, status);
    checkOutcome(ok, messages);
    if (ok)
        checkDecodedList(list, Columns);
}

void decodeWaypoints(const uint8_t* data, size_t size) {
    static const QString models[] = {QStringLiteral("strivon300"), QStringLiteral("strivon500"),
                                     QStringLiteral("strivon700")};
    // Bits 1 and up choose the model, leaving bit 0 to transferText. For example, a first byte of
    // 5 selects models[2] and the raw-byte form.
    const QString& model = models[size > 0 ? (data[0] >> 1) % 3 : 0];
    const QByteArray text = transferText(data, size);
    MessagesRecorder messages;
    NullProgress progress;
    DecodeEnv env(progress);
    env.dataFolder = debugFolder();
    WaypointTable table(5);
    // The table starts with three rows, so the width check runs on what the decoder left behind.
    table.setRows(3);
    const Status status = DecodeWayPoints(text, model, table, env);
    const bool ok = status.ok();
    Signale(messages, status);
    checkOutcome(ok, messages);
    if (ok)
        check(table.columns() == 5, "waypoint table of the wrong width");
}

// --- Track-file readers ---

void checkReadList(const PerformanceList& list, bool distances) {
    for (const Performance& p : list) {
        check(p.tabGPS.columns() == 4, "point table of the wrong width");
        check(p.NbPoints == p.tabGPS.rows(), "NbPoints " + std::to_string(p.NbPoints) +
                                                 " for " + std::to_string(p.tabGPS.rows()) +
                                                 " points");
        check(p.NbWayPoints == p.tabWP.rows(), "NbWayPoints does not count the waypoints");
        // The width is checked only when there are waypoints, so an empty table of any width
        // passes.
        check(p.tabWP.rows() == 0 || p.tabWP.columns() == 5, "waypoint table of the wrong width");
        check(p.NomsWP.size() <= p.tabWP.rows(), "more waypoint names than waypoints");
        // Speeds are compared with a default-constructed Currency.
        check(p.Temps >= 0 && p.VitMax >= Currency() && p.VitMoy >= Currency(),
              "a negative duration or speed");
        check(p.FCMoy >= 0 && p.FCMoy <= p.FCMax, "an average heart rate above the highest");
        // Only readXml asks for distance checks. Column 4 must start at 0 and never decrease from
        // one point to the next.
        if (distances && p.tabGPS.rows() > 0) {
            check(p.tabGPS.value(4, 1) == 0, "the first point is not at distance 0");
            for (int i = 2; i <= p.tabGPS.rows(); ++i)
                check(p.tabGPS.value(4, i) >= p.tabGPS.value(4, i - 1),
                      "the distance along the track goes back at point " + std::to_string(i));
        }
    }
}

LectureEnv readingEnv(Progress& progress) {
    // A fixed date makes each reading independent of the clock when the fuzzer runs.
    return LectureEnv(progress, DateHeure(2012, 5, 7, 8, 3, 9));
}

template <auto Reader> void readText(const uint8_t* data, size_t size) {
    NullProgress progress;
    LectureEnv env = readingEnv(progress);
    try {
        // A RuntimeError counts as a normal rejection; only a returned list is checked.
        checkReadList(Reader(DecoderTexte(bytesOf(data, size)), env), false);
    } catch (const RuntimeError&) {
    }
}

// The in-memory form of the XML readers (they also read from a device).
using XmlReader = std::optional<PerformanceList> (*)(const QByteArray&, LectureEnv&);

template <XmlReader Reader> void readXml(const uint8_t* data, size_t size) {
    NullProgress progress;
    LectureEnv env = readingEnv(progress);
    try {
        const std::optional<PerformanceList> list = Reader(bytesOf(data, size), env);
        // A reader that returns no list fails the run; only a RuntimeError is an accepted
        // rejection.
        check(list.has_value(), "stopped without Stop");
        checkReadList(*list, true);
    } catch (const RuntimeError&) {
    }
}

// --- Stored texts ---

// A whole number as the stored texts hold it: blanks around it, an optional
// sign, decimal digits, 32 bits.
std::optional<int32_t> plainInteger(QStringView s) {
    s = s.trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    if (s.isEmpty())
        return std::nullopt;
    int64_t v = 0;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Clamping at 2^40 keeps long digit runs from overflowing while still leaving them outside
        // 32 bits. For example, "99999999999" clamps to 1099511627776 and is refused.
        v = std::min<int64_t>(v * 10 + (c.unicode() - u'0'), int64_t(1) << 40);
    }
    v = negative ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return int32_t(v);
}

// The elements of a list text: split at ";", a final ";" ending the last one.
QList<QStringView> elements(QStringView text) {
    // For example, "a;b;" splits into "a", "b" and "", and the last one is dropped. An empty text
    // gives one empty element, which is also dropped. "a;;b" keeps its empty middle element.
    QList<QStringView> list = text.split(u';');
    if (text.endsWith(u';') || text.isEmpty())
        list.removeLast();
    return list;
}

// The track text read the plain way; nothing when some field does not read.
std::optional<GpsTable> plainTrack(QStringView text) {
    GpsTable t(4);
    for (const QStringView e : elements(text)) {
        QList<QStringView> fields = e.split(u',');
        // "1,2," has two fields, as "1,2" has.
        if (fields.size() == 3 && fields[2].isEmpty())
            fields.removeLast();
        // A single field in any element refuses the whole text.
        if (fields.size() < 2)
            return std::nullopt;
        const auto lat = plainInteger(fields[0]);
        const auto lon = plainInteger(fields[1]);
        // With two fields, the altitude is 0.
        const auto alt = fields.size() > 2 ? plainInteger(fields[2]) : std::optional<int32_t>(0);
        if (!lat || !lon || !alt)
            return std::nullopt;
        const int r = t.addRow();
        t.setValue(1, r, *lat);
        t.setValue(2, r, *lon);
        t.setValue(3, r, *alt);
    }
    return t;
}

// The positions read from the stored bytes in place: the points of the
// text those bytes are in the database (UTF-8), or none where it fails.
void trackPositions(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<PositionGPS> positions;
    // The positions read from raw bytes must succeed exactly when LireTexteGPS succeeds on the
    // same bytes decoded as UTF-8.
    const bool read = LirePositionsGPS(bytes, positions);
    std::optional<GpsTable> table;
    try {
        table = LireTexteGPS(QString::fromUtf8(bytes.data(), qsizetype(size)));
    } catch (const RuntimeError&) {
    }
    check(read == table.has_value(), "the positions read where the text does not, or the reverse");
    if (!table) {
        check(positions.empty(), "positions left after a failure");
        return;
    }
    check(int(positions.size()) == table->rows(), "not one position per point");
    for (int i = 1; i <= table->rows(); ++i)
        check(positions[size_t(i - 1)] == PositionGPS{table->value(1, i), table->value(2, i)},
              "a position differs from the point's");
}

void trackText(const uint8_t* data, size_t size) {
    trackPositions(data, size);
    const QString text = DecoderTexte(bytesOf(data, size));
    const std::optional<GpsTable> expected = plainTrack(text);
    GpsTable read;
    try {
        read = LireTexteGPS(text);
    } catch (const RuntimeError& e) {
        // e.number names the error that was raised where the plain reading succeeded.
        check(!expected, "the text reads the plain way but raises " + std::to_string(e.number));
        return;
    }
    check(expected.has_value(), "the text does not read the plain way but reads");
    check(read == *expected, "the points differ from a plain reading");
    // Writing the points with TexteGPS and reading them again must give the same table.
    check(LireTexteGPS(TexteGPS(read)) == read, "the points do not survive writing and reading");
    GpsTable odd(4);
    // Keeps rows 1, 3, 5 and so on, columns 1 to 3. For example, 5 points give 3 rows, which is
    // what TexteGPS(read, true) must read back as.
    for (int i = 1; i <= read.rows(); i += 2) {
        const int r = odd.addRow();
        for (int c = 1; c <= 3; ++c)
            odd.setValue(c, r, read.value(c, i));
    }
    check(LireTexteGPS(TexteGPS(read, true)) == odd, "the halved text is not every other point");
}

void waypointText(const uint8_t* data, size_t size) {
    const QString text = DecoderTexte(bytesOf(data, size));
    WaypointTable table(5);
    QStringList names;
    try {
        LireTexteWayPoints(text, table, names);
    } catch (const RuntimeError&) {
        return;
    }
    // The reader must give one name per row, an empty name included.
    check(table.columns() == 5 && names.size() == table.rows(), "one name per waypoint");
    WaypointTable again(5);
    QStringList noNames;
    // again is reused; the reader resets it. Names are ignored here, since the five-field form
    // carries none and the watch form only empty ones.
    LireTexteWayPoints(TexteWayPoints(table), again, noNames);
    check(again == table, "the waypoints do not survive writing and reading");
    LireTexteWayPoints(TexteWayPointsMontre(table), again, noNames);
    check(again == table, "the watch form does not read back");

    // Every element is found by its latitude and longitude texts and goes
    // when deleted; renaming names it.
    const QList<QStringView> list = elements(text);
    // At most 8 elements are tried, which keeps each run short.
    for (qsizetype i = 0; i < list.size() && i < 8; ++i) {
        // value(0) and value(1) give an empty view when the element has fewer fields.
        const QString lat = list[i].split(u',').value(0).toString();
        const QString lon = list[i].split(u',').value(1).toString();
        check(WayPointPresent(text, lat, lon), "a waypoint of the text is not found");
        check(!WayPointPresent(SupprimeWayPoint(text, lat, lon), lat, lon),
              "a deleted waypoint is still there");
        WaypointTable renamed(5);
        QStringList newNames;
        LireTexteWayPoints(RenommeWayPoint(text, lat, lon, QStringLiteral("Nom")), renamed,
                           newNames);
        // Index i of the split text is taken as the same waypoint as row i + 1 and name i.
        check(renamed == table && newNames.value(i) == QStringLiteral("Nom"),
              "renaming changes more than the name");
    }
}

// --- INI sections ---

// The names to ask for: every section and key as written, in other cases,
// and names that are not there.
QStringList casings(const QString& name) {
    return {name, name.toLower(), name.toUpper(), name + QStringLiteral("~absent")};
}

void privateProfile(const uint8_t* data, size_t size) {
    const QString text = DecoderTexte(bytesOf(data, size));
    const ProfilPrive profile(text);
    // Two references with different case handling; the reader may match either one.
    const ReferenceProfile upper(text, ReferenceProfile::Casse::Majuscules);
    const ReferenceProfile folded(text, ReferenceProfile::Casse::Pliage);

    // The two references differ only where the comparison of a few
    // characters is a matter of choice: the reader may follow either.
    const auto agrees = [&](auto ofReader, auto ofReference) {
        return ofReader == ofReference(upper) || ofReader == ofReference(folded);
    };
    const auto where = [](const QString& section, const QString& key) {
        return " in section \"" + str(section) + "\" key \"" + str(key) + "\"";
    };

    // The section count is compared with the upper-case reference only.
    check(profile.nombreSections() == int(upper.sections().size()), "the section count differs");
    // The references scan every name: a few dozen sections and keys keep
    // each run short.
    for (int s = 0; s < profile.nombreSections() && s < 48; ++s) {
        const ReferenceProfile::Section& section = upper.sections()[size_t(s)];
        check(profile.nomSection(s) == section.name, "the name of a section differs");
        const QStringList names = casings(section.name);
        for (const QString& name : names)
            check(agrees(profile.section(name),
                         [&](const ReferenceProfile& r) { return r.section(name); }),
                  "section \"" + str(name) + "\" is found at " +
                      std::to_string(profile.section(name)) + ", expected " +
                      std::to_string(upper.section(name)));
        for (size_t k = 0; k < section.entries.size() && k < 16; ++k) {
            for (const QString& key : casings(section.entries[k].key)) {
                // Empty keys are skipped.
                if (key.isEmpty())
                    continue;
                const QString byIndex = profile.valeur(s, key);
                check(agrees(byIndex, [&](const ReferenceProfile& r) { return r.value(s, key); }),
                      "value \"" + str(byIndex) + "\", expected \"" + str(upper.value(s, key)) +
                          "\"" + where(section.name, key));
                // The section-name casings are cycled across keys. For example, key 5 uses
                // names[1], the lower-case name.
                const QString& name = names[k % names.size()];
                const QString byName = profile.valeur(name, key);
                check(agrees(byName, [&](const ReferenceProfile& r) { return r.value(name, key); }),
                      "value \"" + str(byName) + "\", expected \"" +
                          str(upper.value(name, key)) + "\"" + where(name, key));
            }
        }
    }
}

// A file's first bytes always give one of the formats, and the bytes past
// those looked at change nothing.
void formatDuContenu(const uint8_t* data, size_t size) {
    const QByteArray bytes = bytesOf(data, size);
    const int format = FormatDuContenu(bytes);
    check(TrouverFormat(format) != nullptr, "no format: " + std::to_string(format));
    // Only the first kDebutReconnu bytes, or all of them when the input is shorter, may decide the
    // format.
    check(FormatDuContenu(bytes.first(std::min(bytes.size(), kDebutReconnu))) == format,
          "the bytes past the first ones looked at change the format");
}

// Each entry pairs the name used by FindFuzzTarget with the function run on the input bytes.
const std::array<FuzzTarget, 12> kTargets{{
    {"decode_buf", decodePerformances<DecodeBuf, 4>},
    {"decode_buf500", decodePerformances<DecodeBuf500, 9>},
    {"decode_waypoints", decodeWaypoints},
    {"txt", readText<LireTXT>},
    {"kml", readXml<LireKML>},
    {"gpx", readXml<LireGPX>},
    {"gpx_expat", GpxExpatContreQt},
    {"csv", readText<LireCSV>},
    {"track_text", trackText},
    {"waypoint_text", waypointText},
    {"private_profile", privateProfile},
    {"format_contenu", formatDuContenu},
}};

} // namespace

std::span<const FuzzTarget> FuzzTargets() {
    // The targets of this file, then those of the online services, of the
    // other files the program reads and of the sports devices' files.
    static const std::vector<FuzzTarget> tous = [] {
        std::vector<FuzzTarget> v(kTargets.begin(), kTargets.end());
        const std::span<const FuzzTarget> enLigne = FuzzTargetsEnLigne();
        v.insert(v.end(), enLigne.begin(), enLigne.end());
        const std::span<const FuzzTarget> fichiers = FuzzTargetsFichiers();
        v.insert(v.end(), fichiers.begin(), fichiers.end());
        const std::span<const FuzzTarget> appareils = FuzzTargetsAppareils();
        v.insert(v.end(), appareils.begin(), appareils.end());
        return v;
    }();
    return tous;
}

const FuzzTarget* FindFuzzTarget(std::string_view name) {
    // Linear search that returns the first target with that name, or nullptr when no target has
    // it.
    for (const FuzzTarget& t : FuzzTargets())
        if (name == t.name)
            return &t;
    return nullptr;
}

void PrepareFuzzing() {
    // tzset after setenv makes the C time functions use the new zone.
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    setenv("LC_ALL", "C.UTF-8", 1);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Creates the debug folder now, before any decoder writes into it.
    debugFolder();
}
