#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"

namespace {

struct Hittable {
    virtual ~Hittable() = default;
    int hits = 0;
};
struct Plain : engine::Component {};
struct Derived : Plain {};
// The second base sits past the first: a cast to it moves the pointer.
struct Target : engine::Component, Hittable {
    int padding[4] = {};
};

// Each answer is asked twice: the second comes from what the first learned.
TEST(ComponentCast, AnswersAsDynamicCastDoesTheSecondTimeToo) {
    Plain plain;
    Derived derived;
    Target target;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(engine::ComponentCast<Plain>(&plain), &plain);
        EXPECT_EQ(engine::ComponentCast<Plain>(&derived), static_cast<Plain*>(&derived));
        EXPECT_EQ(engine::ComponentCast<Derived>(&plain), nullptr);
        EXPECT_EQ(engine::ComponentCast<Hittable>(&target), static_cast<Hittable*>(&target));
        EXPECT_NE(static_cast<void*>(static_cast<Hittable*>(&target)), static_cast<void*>(&target));
        EXPECT_EQ(engine::ComponentCast<Hittable>(&plain), nullptr);
        EXPECT_EQ(engine::ComponentCast<Target>(static_cast<engine::Component*>(&target)), &target);
        EXPECT_EQ(engine::ComponentCast<Plain>(nullptr), nullptr);
    }
}

}  // namespace
