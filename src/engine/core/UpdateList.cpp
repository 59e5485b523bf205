#include "engine/core/UpdateList.h"

#include "engine/core/Behaviour.h"

namespace engine {

void UpdateList::Add(Behaviour* b) {
    if (Contains(b)) return;
    b->_slots[_which] = _entries.size();
    _entries.push_back(b);
}

void UpdateList::Remove(Behaviour* b) {
    if (!Contains(b)) return;
    _entries[b->_slots[_which]] = nullptr;
    b->_slots[_which] = Behaviour::NO_SLOT;
    ++_holes;
}

bool UpdateList::Contains(const Behaviour* b) const {
    const size_t slot = b->_slots[_which];
    return slot < _entries.size() && _entries[slot] == b;
}

void UpdateList::CompactIfSparse() {
    if (_holes <= 64 || _holes * 2 <= _entries.size()) return;
    size_t out = 0;
    for (Behaviour* b : _entries) {
        if (!b) continue;
        b->_slots[_which] = out;
        _entries[out++] = b;
    }
    _entries.resize(out);
    _holes = 0;
}

}  // namespace engine
