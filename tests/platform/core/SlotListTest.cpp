#include <gtest/gtest.h>

#include <vector>

#include "platform/core/SlotList.h"

namespace vl {
namespace {

struct Item {
    int id = 0;
    int slot = SlotList<Item>::kNoSlot;
};

std::vector<int> Ids(const SlotList<Item>& list) {
    std::vector<int> ids;
    list.ForEach([&ids](const Item& i) { ids.push_back(i.id); });
    return ids;
}

// Removals in bursts keep the others in the order they came, through the compaction of the holes, and
// every item can still be found and removed by its slot afterwards.
TEST(SlotList, KeepsOrderThroughRemovalsAndCompaction) {
    std::vector<Item> items(12);
    SlotList<Item> list;
    for (int i = 0; i < 12; ++i) {
        items[i].id = i;
        list.Add(items[i], items[i].slot);
    }
    list.Add(items[3], items[3].slot);  // twice: listed once
    EXPECT_EQ(list.size(), 12u);
    for (int i : {1, 4, 5, 9}) list.Remove(items[i], items[i].slot);  // the fourth hole compacts
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 2, 3, 6, 7, 8, 10, 11}));
    list.Remove(items[4], items[4].slot);  // not listed: nothing
    list.Remove(items[11], items[11].slot);
    list.Remove(items[0], items[0].slot);
    list.Add(items[5], items[5].slot);  // back at the end
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 3, 6, 7, 8, 10, 5}));
    for (Item& i : items) list.Remove(i, i.slot);
    EXPECT_EQ(list.size(), 0u);
    EXPECT_TRUE(Ids(list).empty());
}

}  // namespace
}  // namespace vl
