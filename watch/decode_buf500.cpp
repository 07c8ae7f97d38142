// The 500/700 transfer: packets "128 <length>" + header + 15-byte points +
// closing byte; a performance's points may run over several packets, each
// repeating the header; 138 where a packet mark is due ends the transfer.
#include "common/runtime_error.h"
#include "watch/byte_text_reader.h"
#include "watch/decoder_support.h"
#include "watch/decoders.h"

namespace {

const QString kDebugFile = QStringLiteral("buf.txt");

constexpr int kSkippedBeforeNextHeader = 57; // after a performance whose a < 2
constexpr int kRepeatedHeader = 33;          // closing byte, mark, length, 29 header bytes, before t
constexpr int kPointBytes = 15;

struct SectionFailure {
    QString section;
};

// 1/1 000 000 degree to 1/100 000 degree: the last decimal digit is dropped.
int32_t dropLastDigit(int32_t v) { return v / 10; }

// A performance's header, after its packet mark and length. Sets a, which
// tells how the next performance follows (below 2: 57 bytes on, without a
// packet between), and returns t, the number of the last point before the
// header is repeated.
int32_t readHeader(ByteTextReader& r, Performance& p, int64_t& a) {
    p.DatePerf = r.GetDatePerf();
    a = r.readInteger();
    p.Temps = r.GetLong();
    p.Distance = r.GetLong();
    p.VitMoy = VitesseMoyenne(p.Distance, p.Temps);
    p.KCal = r.GetWord();
    p.VitMax = Currency::fromInt(r.GetWord());
    p.FCMax = int32_t(r.readInteger());
    p.FCMoy = int32_t(r.readInteger());
    r.GetWord();
    r.GetWord();
    p.NbPoints = r.GetWord();
    r.GetOctet();
    r.GetOctet();
    return r.GetWord();
}

// The NbPoints points of a performance, across the packets that repeat its
// header (t: the number of the last point of the current packet).
void readPoints(ByteTextReader& r, Performance& p, int32_t t, ProgressPacer& pacer) {
    if (p.NbPoints < 0)
        throw RuntimeError::indiceHorsPlage();
    // No more points than the remaining text can hold (15 tokens of at
    // least two characters each), whatever the header announces.
    p.tabGPS.reset(9);
    p.tabGPS.setRows(int(std::min<int64_t>(p.NbPoints, r.remaining() / (2 * kPointBytes))));
    for (int k = 1; k <= p.NbPoints; ++k) {
        if (k == t + 2) {
            r.skip(kRepeatedHeader);
            t = r.GetWord();
        }
        const int32_t lat = dropLastDigit(r.GetLong());
        const int32_t lon = dropLastDigit(r.GetLong());
        const int32_t alt = r.GetWord();
        const int32_t valueA = r.GetWord();
        const int32_t valueB = int32_t(r.readInteger());
        const int32_t valueC = r.GetWord();
        p.tabGPS.setValue(1, k, lat);
        p.tabGPS.setValue(2, k, lon);
        p.tabGPS.setValue(3, k, alt);
        p.tabGPS.setValue(7, k, valueA);
        p.tabGPS.setValue(9, k, valueB);
        p.tabGPS.setValue(8, k, valueC);
        pacer.report(r.start());
    }
}

} // namespace

Status DecodeBuf500(const QByteArray& text, PerformanceList& tabPerf, DecodeEnv& env) {
    int line = 10;
    int i = 0;
    try {
        OuvrirPanneauDecodage(env, text);
        tabPerf.clear();
        ByteTextReader r(text);
        ProgressPacer pacer(env.progress, text.size());
        int64_t a = 0;

        auto complete = [&] {
            pacer.flush();
            env.progress.MAJProgressBar(-1);
            if (env.debug && env.debugFiles)
                EcrireFichierDebug(DossierDebug(env), kDebugFile, text);
            return Status::Succes();
        };

        for (;;) {
            line = 20;
            const int64_t mark = r.readInteger();
            if (mark == 138)
                return complete();
            line = 30;
            if (mark != 128)
                throw SectionFailure{QStringLiteral("En-tête")};
            line = 40;
            r.GetWord();
            line = 50;
            ++i;
            if (i > 1 && a < 2)
                r.skip(kSkippedBeforeNextHeader);
            line = 60;
            tabPerf.emplace_back();
            Performance& p = tabPerf.back();
            const int32_t t = readHeader(r, p, a);
            line = 70;
            pacer.report(r.start());
            line = 80;
            readPoints(r, p, t, pacer);
            line = 90;
            r.GetOctet();
            line = 100;
            if (a < 2)
                continue;
            line = 110;
            const int64_t next = r.readInteger();
            if (next == 138)
                return complete();
            if (next != 128)
                throw SectionFailure{QStringLiteral("En-tête inter")};
            const int32_t length = r.GetWord();
            r.skip(int64_t(length) + 1);
        }
    } catch (const SectionFailure& f) {
        return EchecSection(env, QStringLiteral("ERR-001.010"), i, f.section, kDebugFile, text);
    } catch (const RuntimeError& e) {
        return EchecExecution(env, QStringLiteral("ERR-001.138"), e, line, kDebugFile, text);
    }
}
