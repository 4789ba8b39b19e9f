#pragma once

// The program's one guard for steps that stand alone: the step runs, and an error it raises (the
// program's runtime errors, all std::exception) skips that step only, neither shown nor logged, so
// the next one runs and what the failed step would have set stays as it was.

#include <exception>
#include <utility>

namespace strovel {

template <class F> void SkipOnError(F&& step) {
    try {
        std::forward<F>(step)();
    } catch (const std::exception&) {
    }
}

} // namespace strovel
