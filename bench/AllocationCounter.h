#pragma once

// Counts every heap allocation of the benchmark program (the malloc family is
// replaced, so SDL's and the C++ library's count too) while g_counting is on.
// Include it from exactly one source file: each benchmark is a program of its own.
//
//   g_counting = true; Frame(); g_counting = false;   // g_allocations went up by the frame's
//
// g_attributing also counts, in g_inSdl, those made with SDL's library on the
// call stack (its software renderer allocates inside its own drawing).
// KESTRUNE_ALLOC_TRACE=N (TraceFromEnvironment) prints the call stack of the
// first N counted allocations to stderr, to find where they come from.

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

// Counting is on only around what a benchmark measures.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
std::atomic<bool> g_attributing{false};
std::atomic<long> g_inSdl{0};
int g_traceLeft = 0;
thread_local bool t_inTrace = false;

bool CalledFromSdl() {
    void* frames[32];
    const int n = backtrace(frames, 32);
    for (int i = 0; i < n; ++i) {
        Dl_info info;
        if (dladdr(frames[i], &info) && info.dli_fname && std::strstr(info.dli_fname, "libSDL2")) return true;
    }
    return false;
}

void Counted() {
    if (!g_counting.load(std::memory_order_relaxed)) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_attributing.load(std::memory_order_relaxed) && !t_inTrace) {
        t_inTrace = true;
        if (CalledFromSdl()) g_inSdl.fetch_add(1, std::memory_order_relaxed);
        t_inTrace = false;
    }
    if (g_traceLeft <= 0 || t_inTrace) return;
    t_inTrace = true;
    --g_traceLeft;
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char header[] = "--- counted allocation\n";
    [[maybe_unused]] ssize_t w = write(2, header, sizeof header - 1);
    backtrace_symbols_fd(frames, n, 2);
    t_inTrace = false;
}

}  // namespace

extern "C" {
void* malloc(size_t size) {
    Counted();
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
    Counted();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) {
    Counted();
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* aligned_alloc(size_t alignment, size_t size) {
    Counted();
    return __libc_memalign(alignment, size);
}
void* memalign(size_t alignment, size_t size) {
    Counted();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    Counted();
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : 12;  // ENOMEM
}
}

// Allocations `run` makes, and how many of them SDL made (its library on the call stack).
struct AttributedAllocations {
    long all = 0, inSdl = 0;
};
template <typename F>
AttributedAllocations CountAttributed(F&& run) {
    void* warm[1];
    backtrace(warm, 1);  // its first call loads the unwinder, which allocates
    const long before = g_allocations.load(), sdlBefore = g_inSdl.load();
    g_attributing = true;
    g_counting = true;
    run();
    g_counting = false;
    g_attributing = false;
    return {g_allocations.load() - before, g_inSdl.load() - sdlBefore};
}

// Reads KESTRUNE_ALLOC_TRACE into g_traceLeft.
inline void TraceFromEnvironment() {
    if (const char* trace = std::getenv("KESTRUNE_ALLOC_TRACE")) g_traceLeft = std::atoi(trace);
}
