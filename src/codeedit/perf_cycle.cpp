/*
 * Steps the perf forward one per count, wrapping from 3 to 1, and reverses that to find the perf
 * at zero.
 */
#include "codeedit/perf_cycle.h"

#include "platform/vb.h"

#include <cmath>

namespace strovel {

using namespace vb;

namespace {
int16_t PerfOfCount(double count, int16_t perfZero) {
    const int mod3 = int(std::fmod(std::floor(std::fabs(count)), 3.0));
    // Perf 3 at zero and count 4 give (2 + 1 + 1) % 3 = 1.
    const int perf = ((perfZero - 1) + mod3 + 1) % 3;
    return int16_t(perf == 0 ? 3 : (perf < 0 ? perf + 3 : perf));
}
} // namespace

int16_t GetKKPerf(const QString& ff, int16_t iPerfZero) {
    return PerfOfCount(Val(ff.left(8)), iPerfZero);
}

int16_t GetInkPerf(const QString& ff, int16_t iPerfZero) {
    return PerfOfCount(Val(ff.left(5)), iPerfZero);
}

int16_t PerfAtZero(double count, int16_t perf) {
    const int mod3 = int(std::fmod(std::floor(std::fabs(count)), 3.0));
    // Adding 3 keeps the remainder from going negative.
    return int16_t(((perf - 1) - mod3 + 3) % 3 + 1);
}

} // namespace strovel
