#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Behaviour;

// The behaviours one per-frame hook is called on, in the order they were
// added. Removing one leaves a hole (null) until the list is compacted, so an
// index loop over the list stays valid while the hooks it calls add or remove
// behaviours. Each behaviour keeps its place in every list it is on (see
// Behaviour::_slots), so removal costs nothing to find.
class UpdateList {
public:
    // `which` is the behaviour slot this list keeps its places in.
    explicit UpdateList(size_t which) : _which(which) {}

    void Add(Behaviour* b);
    void Remove(Behaviour* b);
    bool Contains(const Behaviour* b) const;

    size_t size() const { return _entries.size(); }
    // Null where a behaviour was removed.
    Behaviour* operator[](size_t i) const { return _entries[i]; }

    // Closes the holes once they are most of the list; never during a loop over it.
    void CompactIfSparse();

private:
    size_t _which;
    std::vector<Behaviour*> _entries;
    size_t _holes = 0;
};

}  // namespace engine
