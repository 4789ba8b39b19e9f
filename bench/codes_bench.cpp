// Conversions on the main road: every broadcast, captured event and export goes through them.
#include <benchmark/benchmark.h>

#include "foundation/footage.h"
#include "foundation/timecode.h"

using namespace strovel;

namespace {

// Frame count -> time code text -> frame count, walking through the day.
template <int16_t Rate, bool Drop> void TimeCodeRoundTrip(benchmark::State& state) {
    const FrameCount day = FramesPerDay(Rate, Drop);
    FrameCount n = 0;
    for (auto _ : state) {
        const QString text = FramesToTimeCode(n, Rate, Drop);
        benchmark::DoNotOptimize(TimeCodeToFrames(text, Rate, Drop));
        n = (n + 7919) % day;
    }
}

// The same through the fixed character buffer.
template <int16_t Rate, bool Drop> void TimeCodeToBuffer(benchmark::State& state) {
    const FrameCount day = FramesPerDay(Rate, Drop);
    FrameCount n = 0;
    char text[11];
    for (auto _ : state) {
        FramesToTimeCode(n, Rate, Drop, text);
        benchmark::DoNotOptimize(text);
        n = (n + 7919) % day;
    }
}

template <int16_t Rate, bool Drop> void TextToFrames(benchmark::State& state) {
    const QString text = FramesToTimeCode(1234567, Rate, Drop);
    for (auto _ : state)
        benchmark::DoNotOptimize(TimeCodeToFrames(text, Rate, Drop));
}

// Film frames -> KeyKode footage -> film frames, 4-perf and 3-perf.
template <int16_t PerfsPerFrame> void KeyKodeRoundTrip(benchmark::State& state) {
    double count = 552972629;
    QString prefix = QStringLiteral("KJ120000");
    for (auto _ : state) {
        const QString footage = FilmFramesToFeetFrames(count, true, 64, PerfsPerFrame, 64, 1);
        // The footage's first four digits are the prefix's last four.
        for (int i = 0; i < 4; ++i)
            prefix[4 + i] = footage[i];
        const QStringView v(footage);
        benchmark::DoNotOptimize(
            FeetFramesToFilmFrames(prefix, v.sliced(4, 4), v.last(2), true, 64, PerfsPerFrame, 64, 1));
        count += 13;
    }
}

template <int16_t PerfsPerFrame> void FilmFramesToBuffer(benchmark::State& state) {
    double count = 552972629;
    char text[12];
    for (auto _ : state) {
        benchmark::DoNotOptimize(FilmFramesToFeetFrames(count, true, 64, PerfsPerFrame, 64, 1, text));
        count += 13;
    }
}

template <int16_t PerfsPerFrame> void FeetFramesToFrames(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FeetFramesToFilmFrames(u"KJ123456", u"0789", u"05", true, 64, PerfsPerFrame, 64, 2));
}

} // namespace

BENCHMARK(TimeCodeRoundTrip<30, true>)->Name("TimeCodeRoundTrip/30df");
BENCHMARK(TimeCodeRoundTrip<25, false>)->Name("TimeCodeRoundTrip/25");
BENCHMARK(TimeCodeToBuffer<30, true>)->Name("FramesToTimeCodeBuffer/30df");
BENCHMARK(TimeCodeToBuffer<25, false>)->Name("FramesToTimeCodeBuffer/25");
BENCHMARK(TextToFrames<30, true>)->Name("TimeCodeToFrames/30df");
BENCHMARK(TextToFrames<25, false>)->Name("TimeCodeToFrames/25");
BENCHMARK(KeyKodeRoundTrip<4>)->Name("KeyKodeRoundTrip/4perf");
BENCHMARK(KeyKodeRoundTrip<3>)->Name("KeyKodeRoundTrip/3perf");
BENCHMARK(FilmFramesToBuffer<4>)->Name("FilmFramesToFeetFramesBuffer/4perf");
BENCHMARK(FilmFramesToBuffer<3>)->Name("FilmFramesToFeetFramesBuffer/3perf");
BENCHMARK(FeetFramesToFrames<4>)->Name("FeetFramesToFilmFrames/4perf");
BENCHMARK(FeetFramesToFrames<3>)->Name("FeetFramesToFilmFrames/3perf");

BENCHMARK_MAIN();
