#pragma once

#include <string>

namespace engine {

// A shared library opened when something first needs it instead of linked to
// the program: a start that never plays a sound or fetches an address does
// not pay for loading it, nor the dozens of libraries it links in turn.
// The library stays loaded for the rest of the process (its threads and
// callbacks may outlive any one user).
class SharedLibrary {
public:
    // Opens `file` (a soname such as "libcurl.so.4"); see ok() and error().
    explicit SharedLibrary(const char* file);

    bool ok() const { return _handle != nullptr; }
    // What went wrong, naming the library and the first symbol missing.
    const std::string& error() const { return _error; }

    // Points `function` at `symbol`; false (and ok() false after it) when the
    // library lacks it, as an older version would.
    template <class Function>
    bool Bind(Function*& function, const char* symbol) {
        function = reinterpret_cast<Function*>(Find(symbol));
        return function != nullptr;
    }

private:
    void* Find(const char* symbol);

    std::string _file;
    void* _handle = nullptr;
    std::string _error;
};

}  // namespace engine
