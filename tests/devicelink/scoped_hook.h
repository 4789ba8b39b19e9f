#pragma once

#include <utility>

namespace strovel::test {

// Sets a global (a hook, a flag, a path) for one test and puts the old value back.
template <class T> class Scoped {
public:
    Scoped(T& target, T value) : target_(target), saved_(std::move(target)) { target_ = std::move(value); }
    ~Scoped() { target_ = std::move(saved_); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    T& target_;
    T saved_;
};

} // namespace strovel::test
