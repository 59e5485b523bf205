#pragma once

#include <algorithm>
#include <vector>

#include "engine/assets/Asset.h"

namespace TamberHelper::Sets {

// The objects of one kind that are enabled right now, in order of
// registration. Items add themselves when enabled and leave when disabled or
// destroyed; the set never owns them. Starts empty on every load.
template <typename T>
class RuntimeSet : public engine::Asset {
public:
    std::vector<T*> Items;

    void Add(T* thing) {
        if (std::find(Items.begin(), Items.end(), thing) == Items.end()) Items.push_back(thing);
    }
    void Remove(T* thing) {
        auto it = std::find(Items.begin(), Items.end(), thing);
        if (it != Items.end()) Items.erase(it);
    }
};

}  // namespace TamberHelper::Sets
