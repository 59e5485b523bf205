/*
 * Pairs a sample item with its set type, so that a Thing joins its set when enabled and leaves
 * when disabled.
 */
#pragma once

#include "foundation/RuntimeSet.h"
#include "foundation/RuntimeSetItem.h"

namespace TamberHelper::Sets {

class Thing;
class ThingRuntimeSet : public RuntimeSet<Thing> {};

// The library's sample item.
class Thing : public RuntimeSetItem<Thing, ThingRuntimeSet> {
public:
    Thing() : RuntimeSetItem(false) {}
};

}  // namespace TamberHelper::Sets
