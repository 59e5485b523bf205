#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast callback. Handlers run in the order they were connected; a handler
// may connect or disconnect others (or itself) while the signal is being emitted:
// removed handlers are skipped, added ones first run on the next emit.
template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using Connection = uint64_t;

    Connection Connect(Handler handler) {
        Connection id = ++_nextId;
        _slots.push_back({id, std::move(handler)});
        return id;
    }

    void Disconnect(Connection id) {
        for (auto& slot : _slots) {
            if (slot.id == id) slot.handler = nullptr;
        }
        if (_emitting == 0) Compact();
    }

    void DisconnectAll() {
        for (auto& slot : _slots) slot.handler = nullptr;
        if (_emitting == 0) Compact();
    }

    void operator()(Args... args) { Emit(args...); }

    void Emit(Args... args) {
        ++_emitting;
        const size_t count = _slots.size();
        for (size_t i = 0; i < count; ++i) {
            // Copy: the handler may disconnect itself, which clears the slot.
            if (Handler h = _slots[i].handler) h(args...);
        }
        if (--_emitting == 0) Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (const auto& slot : _slots) n += slot.handler ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Slot {
        Connection id;
        Handler handler;
    };

    void Compact() {
        std::erase_if(_slots, [](const Slot& s) { return !s.handler; });
    }

    std::vector<Slot> _slots;
    Connection _nextId = 0;
    int _emitting = 0;
};

}  // namespace engine
