/*
 * Keeps behaviours sorted by creation order in two parallel vectors, so lookups are binary
 * searches. Removal only nulls an entry, which keeps indexes steady for a visit in progress;
 * insertion shifts them and corrects the cursor.
 */
#include "engine/core/UpdateList.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {

size_t UpdateList::Position(uint64_t order) const {
    // A behaviour just made is the newest of all: it goes at the end.
    if (_orders.empty() || order > _orders.back()) return _orders.size();
    // With orders 3, 5, 9: 5 gives index 1 and 6 gives index 2.
    return static_cast<size_t>(std::lower_bound(_orders.begin(), _orders.end(), order) - _orders.begin());
}

void UpdateList::Add(Behaviour* b) {
    const size_t at = Position(b->_order);
    if (at < _orders.size() && _orders[at] == b->_order) {
        if (!_entries[at]) --_holes;
        _entries[at] = b;
        return;
    }
    _entries.insert(_entries.begin() + static_cast<std::ptrdiff_t>(at), b);
    _orders.insert(_orders.begin() + static_cast<std::ptrdiff_t>(at), b->_order);
    // Joining before the one being visited moves it one on.
    if (_cursor != NOT_VISITING && at <= _cursor) ++_cursor;
}

void UpdateList::Remove(Behaviour* b) {
    const size_t at = Position(b->_order);
    // Removing an absent behaviour, or one already removed, changes nothing, so holes aren't
    // counted twice.
    if (at >= _orders.size() || _orders[at] != b->_order || _entries[at] != b) return;
    _entries[at] = nullptr;
    ++_holes;
}

void UpdateList::CompactIfSparse() {
    // With 130 entries, 65 holes are left alone and 66 are closed.
    if (_cursor != NOT_VISITING || _holes <= 64 || _holes * 2 <= _entries.size()) return;
    size_t out = 0;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (!_entries[i]) continue;
        _entries[out] = _entries[i];
        _orders[out++] = _orders[i];
    }
    _entries.resize(out);
    _orders.resize(out);
    _holes = 0;
}

}  // namespace engine
