#pragma once

#include <utility>

namespace strovel::test {

// Gives a variable (a global, a hook) a value for the guard's life and puts the old one back,
// also when the test's assertion fails on the way.
template <typename T> class ScopedValue {
public:
    ScopedValue(T& variable, T value) : variable_(variable), old_(std::move(variable)) { variable_ = std::move(value); }
    ~ScopedValue() { variable_ = std::move(old_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable_;
    T old_;
};

} // namespace strovel::test
