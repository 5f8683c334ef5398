// A cache hint for loops over objects scattered on the heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Asks the memory system for the cache lines of the `bytes` bytes from `p` ahead of their use. A hint
// only: nothing is read, and the address is only computed (as a number), so any pointer, a dead
// object's or null, may be passed harmlessly.
inline void prefetch_bytes(const void* p, size_t bytes) {
    const auto base = reinterpret_cast<std::uintptr_t>(p);
    // Unrolled: the sizes are constants at the call sites, and a loop around each hint costs more
    // instructions than the hint itself.
#pragma GCC unroll 16
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(reinterpret_cast<const void*>(base + at));
}

}  // namespace engine
