/*
 * Loads a library at run time and looks up its symbols, turning the object permanently not ok at
 * the first failure.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* file) : _file(file) {
    _handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!_handle) {
        const char* why = dlerror();
        _error = _file + " cannot be loaded (" + (why ? why : "unknown reason") + ")";
    }
}

void* SharedLibrary::Find(const char* symbol) {
    // Returning before dlsym keeps _error at the first failure.
    if (!_handle) return nullptr;
    void* found = dlsym(_handle, symbol);
    if (!found) {
        _handle = nullptr;  // half a library is none: every later call says so
        _error = _file + " has no " + symbol + "; it may be too old";
    }
    return found;
}

}  // namespace engine
