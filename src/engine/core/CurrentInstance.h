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
    // Cast on the way out, when the object is whole (during its constructor
    // and destructor it is not yet, or no longer, a T).
    static T* Current() { return static_cast<T*>(_current); }

    CurrentInstance(const CurrentInstance&) = delete;
    CurrentInstance& operator=(const CurrentInstance&) = delete;

protected:
    CurrentInstance() : _previous(_current) { _current = this; }
    ~CurrentInstance() {
        if (_current == this) _current = _previous;
    }

private:
    CurrentInstance* _previous;
    static inline CurrentInstance* _current = nullptr;
};

}  // namespace engine
