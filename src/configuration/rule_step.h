#pragma once

// The editor's rule handlers run step by step: a step that fails is skipped, neither shown nor
// logged, and the next one runs.

#include <exception>

namespace strovel {

template <class F> void RuleStep(F&& work) {
    try {
        work();
    } catch (const std::exception&) {
    }
}

} // namespace strovel
