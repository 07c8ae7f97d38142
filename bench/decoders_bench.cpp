// Decoding speed of generated transfers of 100 000 points, byte text in.
// Reported as bytes of byte text per second.
#include "bench/bench_support.h"
#include "common/pause.h"
#include "common/progress.h"
#include "watch/decoders.h"

#include <QCoreApplication>

#include <vector>

namespace {

// Appends the low byte of its argument as decimal text and a space, so put(text, 300) appends "44
// ".
void put(QByteArray& text, int byte) {
    text += QByteArray::number(byte & 255);
    text += ' ';
}
// High byte first: putWord(text, 1500) appends "5 220 ".
void putWord(QByteArray& text, int v) {
    put(text, v >> 8);
    put(text, v);
}
// Four bytes, high to low. The cast keeps the bits of a negative value, so -1 gives "255 255 255
// 255 ".
void putLong(QByteArray& text, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int shift = 24; shift >= 0; shift -= 8)
        put(text, int(u >> shift));
}

// Two performances of 50 000 points, in packets of 100 points.
QByteArray transfer500(int pointsPerPerformance = 50000, int performances = 2) {
    // Each packet holds up to 100 points of 15 bytes (two longs, two words, a byte, a word). The
    // defaults make 1 000 packets and 1 500 000 point bytes before conversion to text.
    QByteArray text;
    for (int perf = 0; perf < performances; ++perf) {
        auto header = [&](int t, bool first) {
            put(text, 128);
            putWord(text, 1500);
            // Only the first packet of each performance after the first gets 57 zero bytes after
            // its opening byte and word.
            if (first && perf > 0)
                for (int i = 0; i < 57; ++i)
                    put(text, 0);
            for (int b : {12, 5, 7, 8, 3, 9, 0})
                put(text, b);
            putLong(text, 36000);
            putLong(text, 10000);
            putWord(text, 300);
            putWord(text, 2500);
            put(text, 170);
            put(text, 140);
            putWord(text, 0);
            putWord(text, 0);
            putWord(text, pointsPerPerformance);
            put(text, 0);
            put(text, 0);
            // t is the index of the packet's last point. k = 0 gives 99, and for 50 000 points the
            // last packet, k = 49 900, gives 49 999.
            putWord(text, t);
        };
        for (int k = 0; k < pointsPerPerformance; ++k) {
            if (k % 100 == 0) {
                if (k > 0)
                    put(text, 0); // closing byte of the previous packet
                header(std::min(k + 99, pointsPerPerformance - 1), k == 0);
            }
            putLong(text, 45791083 + k * 13);
            putLong(text, -3418807 - k * 7);
            putWord(text, 200 + k % 300);
            putWord(text, k % 1000);
            put(text, k % 200);
            putWord(text, 77);
        }
        // Closes the last packet of the performance. The 138 written after all performances ends
        // the text.
        put(text, 0);
    }
    put(text, 138);
    return text;
}

// Four performances of 25 000 points, layout 2.7.
QByteArray transfer300() {
    QByteArray text;
    for (int perf = 0; perf < 4; ++perf) {
        for (int b : {128, 0, 34, 12, 5, 7, 8, 3, 9})
            put(text, b);
        putLong(text, 36000);
        putLong(text, 10000);
        putWord(text, 2500);
        putWord(text, 25000);
        put(text, perf);
        put(text, 0);
        // Each point here is 8 bytes (two longs), and the count word written before the points is
        // 25 000.
        for (int k = 0; k < 25000; ++k) {
            putLong(text, 4579108 + k);
            putLong(text, -341880 - k);
        }
        put(text, 0);
    }
    for (int b : {128, 0, 20})
        put(text, b);
    return text;
}

template <typename ProgressType>
void run(benchmark::State& state, const QByteArray& text, bool is500) {
    ProgressType progress;
    DecodeEnv env(progress);
    PerformanceList list;
    for (auto _ : state) {
        const bool ok = (is500 ? DecodeBuf500(text, list, env) : DecodeBuf(text, list, env)).ok();
        if (!ok)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(list.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void BM_DecodeBuf500(benchmark::State& state) {
    // The text is built once, on the first call, outside the timed loop. The _ServedProgress
    // variants differ only by a progress that serves the event loop at each bar update.
    static const QByteArray text = transfer500();
    run<NullProgress>(state, text, true);
}
void BM_DecodeBuf500_ServedProgress(benchmark::State& state) {
    static const QByteArray text = transfer500();
    run<ServingProgress>(state, text, true);
}
void BM_DecodeBuf300(benchmark::State& state) {
    static const QByteArray text = transfer300();
    run<NullProgress>(state, text, false);
}
void BM_DecodeBuf300_ServedProgress(benchmark::State& state) {
    static const QByteArray text = transfer300();
    run<ServingProgress>(state, text, false);
}

BENCHMARK(BM_DecodeBuf500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBuf500_ServedProgress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBuf300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBuf300_ServedProgress)->Unit(benchmark::kMillisecond);

} // namespace

// A core application with no widgets is enough here.
int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
