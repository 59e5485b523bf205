/*
 * Pins down a fixed-capacity stack that overwrites its oldest item when full, including what it
 * returns when empty or just cleared. Popping and clearing change the top and the count but leave
 * old values in their slots, and several expectations rest on that.
 */
#include "foundation/DropOutStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Enumerate(const DropOutStack<std::string>& s) {
    std::vector<std::string> out;
    for (const auto& item : s) out.push_back(item);
    return out;
}

TEST(DropOutStack, FullStackDropsTheOldest) {
    DropOutStack<std::string> s(3);
    for (const char* x : {"a", "b", "c", "d"}) s.Push(x);
    EXPECT_EQ(s.Count(), 3);
    EXPECT_EQ(Enumerate(s), (std::vector<std::string>{"d", "c", "b"}));
    EXPECT_EQ(s.Pop(), "d");
    EXPECT_EQ(s.Pop(), "c");
    EXPECT_EQ(s.Pop(), "b");
    EXPECT_EQ(s.Count(), 0);
}

// With three slots, 1 and 2 sit in the first two. The third pop reads the untouched last slot, and
// the fourth steps back onto the 2.
TEST(DropOutStack, PopOnEmptyMovesTopBackAndKeepsCountAtZero) {
    DropOutStack<int> s(3);
    s.Push(1);
    s.Push(2);
    EXPECT_EQ(s.Pop(), 2);
    EXPECT_EQ(s.Pop(), 1);
    // Empty now: the top wraps to the last slot, which was never written.
    EXPECT_EQ(s.Pop(), 0);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.Pop(), 2);  // and then to the slot that still holds 2
    EXPECT_EQ(s.Count(), 0);
}

TEST(DropOutStack, ClearKeepsContentsForPeek) {
    DropOutStack<int> fresh(4);
    EXPECT_EQ(fresh.Peek(), 0);

    DropOutStack<int> s(4);
    s.Push(7);
    s.Push(9);
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.Peek(), 9);
    EXPECT_TRUE(Enumerate(DropOutStack<std::string>(2)).empty());
}

TEST(DropOutStack, IndexingAndBounds) {
    DropOutStack<int> s(32);
    // Pushes 0 to 32, which is 33 values, so 0 drops out. Index 0 is the newest, 32, and index 31
    // the oldest, 1.
    for (int i = 0; i <= 32; ++i) s.Push(i);  // capacity + 1
    ASSERT_EQ(s.Count(), 32);
    EXPECT_EQ(s.GetItem(0), 32);
    EXPECT_EQ(s.GetItem(31), 1);
    try {
        s.GetItem(s.Count());
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Index out of bounds");
    }
    int n = 0;
    for (int v : s) EXPECT_EQ(v, 32 - n++);
    EXPECT_EQ(n, 32);
}

}  // namespace
