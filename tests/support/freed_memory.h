#pragma once

// While one lives, memory the test program frees with delete is overwritten first, so that a read of an object after
// its end meets garbage at once (pointers that lead nowhere: a crash) instead of what the object held, which a read
// after a free could go on using unnoticed. Under AddressSanitizer, which finds such reads itself, it does nothing.

namespace strovel::test {

class FreedMemoryPoisoned {
public:
    FreedMemoryPoisoned();
    ~FreedMemoryPoisoned();
    FreedMemoryPoisoned(const FreedMemoryPoisoned&) = delete;
    FreedMemoryPoisoned& operator=(const FreedMemoryPoisoned&) = delete;
};

} // namespace strovel::test
