#pragma once

// The one guard of the editor's rule handlers and of the configuration download: each statement
// runs on its own, and an error it raises skips that statement only (neither shown nor logged), so
// the next one runs. The errors are the program's runtime errors (the platform layers' StrovelError,
// a container index out of range, a failed allocation), all of them std::exception.

#include "foundation/skip_on_error.h"
#include <exception>
#include <utility>

namespace strovel {

template <class F> void Step(F&& step) {
    SkipOnError(std::forward<F>(step));
}

// The rule handlers' name for the same guard.
template <class F> void RuleStep(F&& work) {
    Step(std::forward<F>(work));
}

} // namespace strovel
