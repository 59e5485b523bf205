#pragma once

namespace engine {

// Static access to "the current one" of a kind (the running application, its
// resource store, its input): the most recently made instance still alive.
// Derive from it as `class AudioSystem : public CurrentInstance<AudioSystem>`.
// Instances are expected to end in the reverse order of their making, as
// nested applications in tests and tools do; the one before comes back then.
template <typename T>
class CurrentInstance {
public:
    static T* Current() { return _current; }

    CurrentInstance(const CurrentInstance&) = delete;
    CurrentInstance& operator=(const CurrentInstance&) = delete;

protected:
    CurrentInstance() : _previous(_current) { _current = static_cast<T*>(this); }
    ~CurrentInstance() {
        if (_current == static_cast<T*>(this)) _current = _previous;
    }

private:
    T* _previous;
    static inline T* _current = nullptr;
};

}  // namespace engine
