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

// Installs a service (a window host, a prompt service) through its setter for the guard's life
// and puts back the one that was current before.
template <typename T> class ScopedInstall {
public:
    ScopedInstall(T* (*current)(), void (*set)(T*), T* value) : set_(set), previous_(current()) { set_(value); }
    ~ScopedInstall() { set_(previous_); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    void (*set_)(T*);
    T* previous_;
};

} // namespace strovel::test
