/*
 * Checks that an object created in a bare World starts active.
 */
#include <gtest/gtest.h>
#include "engine/core/World.h"
TEST(Smoke, Builds) { engine::World w; auto* g = engine::GameObject::Create("a"); EXPECT_TRUE(g->activeInHierarchy()); }
