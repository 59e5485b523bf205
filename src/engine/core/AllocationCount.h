#pragma once

#include <cstdint>

namespace engine {

// The heap allocations a program has made so far, when it counts them. The
// engine does not replace operator new itself: a program that wants the
// figure (the kestrune program, for --stats) counts and hands in a reader.
class AllocationCount {
public:
    using Reader = uint64_t (*)();
    static void SetReader(Reader reader) { _reader = reader; }
    static bool Known() { return _reader != nullptr; }
    static uint64_t Now() { return _reader ? _reader() : 0; }

private:
    static inline Reader _reader = nullptr;
};

}  // namespace engine
