#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

// The live behaviours one per-frame hook is called on, in creation order
// (Behaviour::_order). Pooled and inactive behaviours are off the list, so a
// frame touches only what it calls. Removing one leaves a hole (null) that
// keeps its place until the list is compacted; coming back fills the same
// hole, so objects switched on and off keep their place cheaply.
class UpdateList {
public:
    void Add(Behaviour* b);
    void Remove(Behaviour* b);

    // Visits, in order, the behaviours created before `endOrder`, including
    // those that join after the visit has passed the point where they go (as
    // an index walk over a list in creation order would). Behaviours created
    // during the visit wait for the next one. `visit` may add and remove.
    template <typename Visit>
    void ForEach(uint64_t endOrder, Visit&& visit) {
        for (_cursor = 0; _cursor < _entries.size() && _orders[_cursor] < endOrder; ++_cursor) {
            if (Behaviour* b = _entries[_cursor]) visit(b);
        }
        _cursor = NOT_VISITING;
    }

    size_t CountPresent() const { return _entries.size() - _holes; }
    // Closes the holes once they are most of the list; never during a visit.
    void CompactIfSparse();

private:
    static constexpr size_t NOT_VISITING = static_cast<size_t>(-1);
    // Where `order` is or would go.
    size_t Position(uint64_t order) const;

    std::vector<Behaviour*> _entries;  // null where one left
    std::vector<uint64_t> _orders;     // ascending; a hole keeps the order of the one that left
    size_t _holes = 0;
    size_t _cursor = NOT_VISITING;
};

}  // namespace engine
