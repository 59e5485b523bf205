#pragma once

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>

namespace testing_support {

// What the process holds right now: heap bytes in use, resident memory and
// open file descriptors. Soak runs compare these before and after.
struct ProcessUsage {
    size_t heapBytes = 0;
    size_t residentBytes = 0;
    int openFiles = 0;

    static ProcessUsage Now() {
        ProcessUsage u;
        u.heapBytes = ::mallinfo2().uordblks;
        std::ifstream statm("/proc/self/statm");
        size_t pages = 0, resident = 0;
        statm >> pages >> resident;
        u.residentBytes = resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
            ++u.openFiles;
        return u;
    }
};

}  // namespace testing_support
