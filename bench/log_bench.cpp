// Speed of the program log at the default level and of the trace ring on the broadcast path.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "foundation/commtrace.h"
#include "foundation/logging.h"

using namespace strovel;

// Lines written per second at level 10 (each line opens, appends and closes the file).
static void BM_LogInfoAtDefaultLevel(benchmark::State& state) {
    QTemporaryDir dir;
    gsLogFile = dir.filePath("Strovel.log");
    SetLogLevel(giLOG_INFO);
    for (auto _ : state)
        LogInfo("frmEvents", "RefreshGrid", "Event 1234 written to the project");
    state.SetItemsProcessed(state.iterations());
    gsLogFile.clear();
}
BENCHMARK(BM_LogInfoAtDefaultLevel);

// A line above the current level costs only the level test.
static void BM_LogDebugFilteredOut(benchmark::State& state) {
    SetLogLevel(giLOG_INFO);
    for (auto _ : state)
        LogDebug("modComm", "ProcessBroadcast", "filtered");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogDebugFilteredOut);

// Entries added per second with the ring full (well under a microsecond each).
static void BM_AddToDebugBufferFullRing(benchmark::State& state) {
    CreateDebugLog(glDEBUG_LOG_MAX);
    const QString entry = QStringLiteral("< 45,296.17 Loop: 3\r\n02320F00BB 0101 0000000000 00000000 "
                                         "000000000000000000 0000000000 00000000 00000000000000 000000 "
                                         "00000000 00000000 7C");
    for (int i = 0; i < glDEBUG_LOG_MAX * 2; ++i)
        AddToDebugBuffer(entry);
    for (auto _ : state)
        AddToDebugBuffer(entry);
    state.SetItemsProcessed(state.iterations());
    gaDebugLog.reset();
}
BENCHMARK(BM_AddToDebugBufferFullRing);

BENCHMARK_MAIN();
