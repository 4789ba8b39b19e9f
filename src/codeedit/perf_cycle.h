#pragma once

#include <QString>
#include <cstdint>

namespace strovel {

// The perf (1 to 3) of a KeyKode key count or an ink count on a 3-perf gauge, from the perf at count
// zero. `ff` is a feet+frames text that starts with the count: eight digits for KeyKode, five for ink
// (a text without a leading number counts as 0).
int16_t GetKKPerf(const QString& ff, int16_t iPerfZero);
int16_t GetInkPerf(const QString& ff, int16_t iPerfZero);

// The perf at count zero of a point whose count and perf are known (the inverse of the above).
int16_t PerfAtZero(double count, int16_t perf);

} // namespace strovel
