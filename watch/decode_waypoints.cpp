// The answer to the waypoint request: "119", two bytes, then 18-byte records
// until the last byte of the answer (its check byte) or a 119 where a record
// is due.
#include "common/runtime_error.h"
#include "watch/byte_text_reader.h"
#include "watch/decoder_support.h"
#include "watch/decoders.h"

namespace {

const QString kDebugFile = QStringLiteral("bufWP.txt");

// Thrown when a record field does not read as expected; it is caught below and reported with the
// record count and this section name, while run-time errors are reported with the line marker
// instead.
struct SectionFailure {
    QString section;
};

// Names of the six checks that follow the column-5 value, in reading order; the first one that is
// not numeric names the failing section.
const char* const kHeaderSections[] = {"3ème caractère En-tête", "4ème caractère En-tête",
                                       "5ème caractère En-tête", "6ème caractère En-tête",
                                       "7ème caractère En-tête", "8ème caractère En-tête"};

} // namespace

Status DecodeWayPoints(const QByteArray& text, const QString& modelId, WaypointTable& tabWPMontre,
                       DecodeEnv& env) {
    // Only the 300 keeps coordinates as read; any other modelId has them divided by 10.
    const bool unitsAsSent = modelId == QLatin1String("strivon300");
    // Step marker passed with a run-time error, so the report tells which part of a record threw.
    int line = 10;
    // Records started so far, which is also the row of the current record, since rows start at 1.
    int count = 0;
    try {
        ByteTextReader r(text);
        if (r.GetOctet() != "119")
            throw SectionFailure{QStringLiteral("En-tête")};
        line = 20;
        r.readInteger();
        r.readInteger();
        tabWPMontre.reset(5);
        for (;;) {
            line = 30;
            const int64_t v = r.readInteger();
            // The answer ends when the value just read was the last token (the check byte, never
            // stored) or when 119 stands where a record would start; an answer with no records is
            // still a success.
            if (r.sep() >= r.size() || v == 119) {
                if (env.debug && env.debugFiles)
                    EcrireFichierDebug(DossierDebug(env), kDebugFile, text);
                return Status::Succes();
            }
            line = 40;
            ++count;
            // The row is added before its fields are read, so a record that fails leaves a partly
            // filled last row.
            tabWPMontre.setRows(count);
            line = 50;
            if (!ByteTextReader::isNumeric(r.GetOctet()))
                throw SectionFailure{QStringLiteral("2ème caractère En-tête")};
            // Column 5 keeps the value minus 48: a byte of 51 is stored as 3.
            tabWPMontre.setValue(5, count, int32_t(r.readInteger() - 48));
            for (const char* section : kHeaderSections)
                if (!ByteTextReader::isNumeric(r.GetOctet()))
                    throw SectionFailure{QString::fromUtf8(section)};
            tabWPMontre.setValue(3, count, int32_t(r.readInteger()));
            line = 60;
            const int32_t lat = r.GetLong();
            const int32_t lon = r.GetLong();
            // For a 500 or 700, a read value of 12345678 becomes 1234567; integer division
            // truncates toward zero, so -12345678 becomes -1234567.
            tabWPMontre.setValue(1, count, unitsAsSent ? lat : lat / 10);
            tabWPMontre.setValue(2, count, unitsAsSent ? lon : lon / 10);
        }
    } catch (const SectionFailure& f) {
        // count is the record that failed, or 0 when the opening 119 is missing.
        return EchecSection(env, QStringLiteral("ERR-001.023"), count, f.section, kDebugFile, text);
    } catch (const RuntimeError& e) {
        return EchecExecution(env, QStringLiteral("ERR-001.125"), e, line, kDebugFile, text);
    }
}
