// Saves one file over and over until killed; the crash test kills it at random
// moments and checks what a load finds afterwards.
//
//   save_crash_child <folder>
//
// Each round stores counter n and a payload whose length and text follow from n,
// saves, then prints n on stdout so the parent knows which round reached disk.
#include <unistd.h>
#include <cstdio>
#include <string>

#include "engine/platform/FileSystem.h"
#include "progression/ObfuscatedSmFile.h"

std::string PayloadFor(int n) {
    return std::string(static_cast<size_t>(50 + n % 400), static_cast<char>('a' + n % 26));
}

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    // Through the writer thread, as the game saves; acknowledged once on disk.
    Kestrune::ObfuscatedSmFile file("crash", argv[1], engine::FileSystem::Native(),
                                    &engine::SaveWriter::Shared());
    int n = file.GetInt("counter", 0);
    for (;;) {
        ++n;
        file.SetInt("counter", n);
        file.SetLong("counterLong", static_cast<int64_t>(n) << 33);
        file.SetString("payload", PayloadFor(n));
        if (!file.Save() || !file.WaitUntilWritten()) return 1;
        const std::string line = std::to_string(n) + "\n";
        if (::write(1, line.data(), line.size()) < 0) return 1;
    }
}
