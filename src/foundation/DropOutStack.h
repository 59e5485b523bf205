#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <vector>

// A fixed-capacity last-in-first-out store that never refuses a push: when it
// is full, the push overwrites the oldest element. The bullet keeps its recent
// positions in one to step back out of walls.
template <typename T>
class DropOutStack {
public:
    explicit DropOutStack(int capacity) : _items(capacity > 0 ? capacity : 0) {}

    int Capacity() const { return static_cast<int>(_items.size()); }

    void Push(const T& item) {
        if (_items.empty()) return;  // a stack of no slots keeps nothing
        _count = std::min(_count + 1, Capacity());
        _items[_top] = item;
        _top = (_top + 1) % Capacity();
    }

    // On an empty stack the count stays 0, but the top still moves back a slot
    // and whatever that slot holds is returned; callers check Count() first.
    T Pop() {
        if (_items.empty()) return T{};
        _count = std::max(_count - 1, 0);
        _top = (_top - 1 + Capacity()) % Capacity();
        return _items[_top];
    }

    // The slot pushed last, whatever Count() says (Clear keeps the contents).
    T Peek() const {
        if (_items.empty()) return T{};
        return _items[(_top - 1 + Capacity()) % Capacity()];
    }

    int Count() const { return _count; }

    // 0 is the newest element, 1 the one pushed before it, and so on.
    T GetItem(int index) const {
        if (index >= _count) throw std::logic_error("Index out of bounds");
        return _items[(_top - 1 - index + Capacity()) % Capacity()];
    }

    void Clear() { _count = 0; }

    // Newest first; the count is read afresh before each step.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = T;

        Iterator(const DropOutStack* stack, int index) : _stack(stack), _index(index) {}
        T operator*() const { return _stack->GetItem(_index); }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        bool operator==(const Iterator& other) const { return AtEnd() == other.AtEnd(); }

    private:
        bool AtEnd() const { return !_stack || _index >= _stack->Count(); }
        const DropOutStack* _stack;
        int _index;
    };

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(nullptr, 0); }

private:
    std::vector<T> _items;
    int _top = 0;
    int _count = 0;
};
