#include "support/freed_memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STROVEL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define STROVEL_ASAN 1
#endif

namespace {
std::atomic<int> poisoning{0};

void Release(void* p) noexcept {
    if (p && poisoning.load(std::memory_order_relaxed) > 0) std::memset(p, 0xA5, malloc_usable_size(p));
    std::free(p);
}
} // namespace

namespace strovel::test {
FreedMemoryPoisoned::FreedMemoryPoisoned() {
    ++poisoning;
}
FreedMemoryPoisoned::~FreedMemoryPoisoned() {
    --poisoning;
}
} // namespace strovel::test

#ifndef STROVEL_ASAN
// The library's operator new takes its memory from malloc; these give it back the same way, poisoned first while asked.
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
#endif
