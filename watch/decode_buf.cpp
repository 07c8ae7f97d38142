// The 300 transfer: records "128 a b" + date, duration, distance, [maximum
// speed,] point count, performance number, GPS position byte, the points
// (latitude, longitude) and a closing byte; the record "128 0 18" or
// "128 0 20" ends the transfer.
#include "common/runtime_error.h"
#include "watch/byte_text_reader.h"
#include "watch/decoder_support.h"
#include "watch/decoders.h"

namespace {

const QString kDebugFile = QStringLiteral("buf.txt");

struct SectionFailure {
    QString section;
};

// Layout version from the last two characters of the text without its
// trailing blanks: "18" is 2.6, "20" is 2.7 (with the maximum speed).
bool isVersion27(const QByteArray& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    const QByteArray tail = end >= 2 ? text.mid(end - 2, 2) : QByteArray();
    if (tail == "18")
        return false;
    if (tail == "20")
        return true;
    throw SectionFailure{QStringLiteral("Version")};
}

// Two bytes as a signed 16-bit count; 32 768 or more overflows.
int32_t readCount(ByteTextReader& r) {
    const int32_t h = r.readByte();
    const int32_t l = r.readByte();
    const int32_t v = h * 256 + l;
    if (v >= 32768)
        throw RuntimeError::depassement();
    return v;
}

} // namespace

Status DecodeBuf(const QByteArray& text, PerformanceList& tabPerf, DecodeEnv& env) {
    int line = 10;
    int i = 0;
    try {
        OuvrirPanneauDecodage(env, text);
        tabPerf.clear();
        ByteTextReader r(text);
        ProgressPacer pacer(env.progress, text.size());
        bool version27 = false;

        for (;;) {
            line = 20;
            if (r.GetOctet() != "128")
                throw SectionFailure{QStringLiteral("En-tête")};
            line = 30;
            const int64_t a = r.readInteger();
            const int64_t b = r.readInteger();
            if (a == 0 && (b == 18 || b == 20)) {
                pacer.flush();
                if (env.debug && env.debugFiles)
                    EcrireFichierDebug(DossierDebug(env), kDebugFile, text);
                return Status::Succes();
            }
            line = 40;
            if (i == 0)
                version27 = isVersion27(text);
            line = 50;
            ++i;
            tabPerf.emplace_back();
            Performance& p = tabPerf.back();
            line = 60;
            p.DatePerf = r.GetDatePerf();
            p.Temps = r.GetLong();
            p.Distance = r.GetLong();
            p.VitMoy = VitesseMoyenne(p.Distance, p.Temps);
            line = 70;
            int32_t count = readCount(r);
            if (version27) {
                p.VitMax = Currency::fromInt(count);
                count = readCount(r);
            }
            p.NbPoints = count;
            line = 80;
            if (!ByteTextReader::isNumeric(r.GetOctet()))
                throw SectionFailure{QStringLiteral("Num perf")};
            if (!ByteTextReader::isNumeric(r.GetOctet()))
                throw SectionFailure{QStringLiteral("Position GPS")};
            line = 90;
            // Each point takes eight tokens of at least two characters: no
            // more points than that can be present, whatever is announced.
            p.tabGPS.reset(4);
            p.tabGPS.setRows(int(std::min<int64_t>(count, r.remaining() / 16)));
            for (int j = 1; j <= count; ++j) {
                const int32_t lat = r.GetLong();
                const int32_t lon = r.GetLong();
                p.tabGPS.setValue(1, j, lat);
                p.tabGPS.setValue(2, j, lon);
            }
            line = 100;
            r.readInteger();
            line = 110;
            pacer.report(r.start());
        }
    } catch (const SectionFailure& f) {
        return EchecSection(env, QStringLiteral("ERR-001.010"), i, f.section, kDebugFile, text);
    } catch (const RuntimeError& e) {
        // No debug file on this path.
        return Status::Execution(QStringLiteral("ERR-001.108"), e, line);
    }
}
