// Conversions on the main road: every broadcast, captured event and export goes through them.
#include <benchmark/benchmark.h>

#include "codeedit/event_codes.h"
#include "foundation/footage.h"
#include "foundation/timecode.h"

using namespace strovel;

namespace {

// Frame count -> time code text -> frame count, walking through the day.
template <int16_t Rate, bool Drop> void TimeCodeRoundTrip(benchmark::State& state) {
    const FrameCount day = FramesPerDay(Rate, Drop);
    // The walk starts at midnight, and the modulo below keeps n from 0 to day - 1, so the
    // conversion is given no count beyond one day.
    FrameCount n = 0;
    for (auto _ : state) {
        const QString text = FramesToTimeCode(n, Rate, Drop);
        benchmark::DoNotOptimize(TimeCodeToFrames(text, Rate, Drop));
        // The step is a prime that does not divide the day's length, so the walk meets every frame
        // of the day before it repeats. At 25 fps a day has 2,160,000 frames: step 273 reaches
        // 2,161,887 and wraps to 1,887.
        n = (n + 7919) % day;
    }
}

// The same through the fixed character buffer.
template <int16_t Rate, bool Drop> void TimeCodeToBuffer(benchmark::State& state) {
    const FrameCount day = FramesPerDay(Rate, Drop);
    FrameCount n = 0;
    // Room for eight digits and three separators, with no terminating null, so the buffer must not
    // be read as a C string.
    char text[11];
    for (auto _ : state) {
        FramesToTimeCode(n, Rate, Drop, text);
        benchmark::DoNotOptimize(text);
        n = (n + 7919) % day;
    }
}

template <int16_t Rate, bool Drop> void TextToFrames(benchmark::State& state) {
    // Formatted once outside the loop, so that only the parsing is timed. The count lies within
    // the day at both registered rates; at 25 fps it is 13:43:02:17.
    const QString text = FramesToTimeCode(1234567, Rate, Drop);
    for (auto _ : state)
        benchmark::DoNotOptimize(TimeCodeToFrames(text, Rate, Drop));
}

// Film frames -> KeyKode footage -> film frames, 4-perf and 3-perf.
template <int16_t PerfsPerFrame> void KeyKodeRoundTrip(benchmark::State& state) {
    double count = 552972629;
    // "KJ12" stays; the four zeros are overwritten in each pass before the prefix is used. With 4
    // perfs a frame and 64 a foot, the first count is 34,560,789 feet and 5 frames, which makes
    // the prefix KJ123456.
    QString prefix = QStringLiteral("KJ120000");
    for (auto _ : state) {
        const QString footage = FilmFramesToFeetFrames(count, true, 64, PerfsPerFrame, 64, 1);
        // The footage's first four digits are the prefix's last four.
        for (int i = 0; i < 4; ++i)
            prefix[4 + i] = footage[i];
        // The view takes the feet and frames without copying, "0789" and "05" in the first 4-perf
        // pass. It is valid only as long as `footage` lives.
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
        // A double holds whole numbers of this size exactly, so the sum does not drift.
        count += 13;
    }
}

template <int16_t PerfsPerFrame> void FeetFramesToFrames(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FeetFramesToFilmFrames(u"KJ123456", u"0789", u"05", true, 64, PerfsPerFrame, 64, 2));
}

// One slide of the event-code editor with every code enabled: the goal is well under 1 ms, so that the
// held button's 50 ms repeat never lags.
template <int16_t PerfsPerFrame> void SlideAllPoints(benchmark::State& state) {
    // The model is filled once by hand, and only SlidePoints is timed. Rates, gauge and steps come
    // first because the calls below work from them.
    EventCodes m;
    m.video.rate = m.audio.rate = 30;
    m.video.drop = true;
    m.gauge = {64, PerfsPerFrame, 64};
    m.steps = ComputeSyncSteps(30, 24, QString(), QStringLiteral("FG354P"), 30);
    m.audioOn = m.kkOn = m.inkOn = true;
    m.video.in = QStringLiteral("01;00;00;00");
    m.video.out = QStringLiteral("01;00;10;00");
    m.audio.in = QStringLiteral("02:00:00:00");
    m.audio.out = QStringLiteral("02:00:10:00");
    RecalcTimeRow(m.video);
    RecalcTimeRow(m.audio);
    for (FilmRow* row : {&m.kk, &m.ink}) {
        row->in.prefix = row->out.prefix = row->keyKode ? QStringLiteral("KJ123456") : QStringLiteral("AB12");
        row->in.box = QStringLiteral("0789+05");
        row->out.box = QStringLiteral("0800+05");
        // The count is taken from the point's prefix and box, so both are set before it, and the
        // counts before SetPerfZeroFrom.
        row->in.count = FilmCount(m, *row, row->in);
        row->out.count = FilmCount(m, *row, row->out);
        SetPerfZeroFrom(m, *row, false);
    }
    int index = 1;
    for (auto _ : state) {
        SlidePoints(m, index);
        // The index runs 1, 0, 1, 0, so the points stay near their start however many iterations
        // the library chooses, and the model needs no reset.
        index ^= 1; // later, then earlier again
        benchmark::DoNotOptimize(m.kk.frames);
    }
}

} // namespace

BENCHMARK(SlideAllPoints<4>)->Name("SlideAllPoints/4perf")->Unit(benchmark::kMicrosecond);
BENCHMARK(SlideAllPoints<3>)->Name("SlideAllPoints/3perf")->Unit(benchmark::kMicrosecond);
BENCHMARK(TimeCodeRoundTrip<30, true>)->Name("TimeCodeRoundTrip/30df");
BENCHMARK(TimeCodeRoundTrip<25, false>)->Name("TimeCodeRoundTrip/25");
BENCHMARK(TimeCodeToBuffer<30, true>)->Name("FramesToTimeCodeBuffer/30df");
BENCHMARK(TimeCodeToBuffer<25, false>)->Name("FramesToTimeCodeBuffer/25");
// The reported name is the one to filter by, and it differs from the function's:
// "TimeCodeToFrames/30df" runs TextToFrames<30, true>.
BENCHMARK(TextToFrames<30, true>)->Name("TimeCodeToFrames/30df");
BENCHMARK(TextToFrames<25, false>)->Name("TimeCodeToFrames/25");
BENCHMARK(KeyKodeRoundTrip<4>)->Name("KeyKodeRoundTrip/4perf");
BENCHMARK(KeyKodeRoundTrip<3>)->Name("KeyKodeRoundTrip/3perf");
BENCHMARK(FilmFramesToBuffer<4>)->Name("FilmFramesToFeetFramesBuffer/4perf");
BENCHMARK(FilmFramesToBuffer<3>)->Name("FilmFramesToFeetFramesBuffer/3perf");
BENCHMARK(FeetFramesToFrames<4>)->Name("FeetFramesToFilmFrames/4perf");
BENCHMARK(FeetFramesToFrames<3>)->Name("FeetFramesToFilmFrames/3perf");

BENCHMARK_MAIN();
