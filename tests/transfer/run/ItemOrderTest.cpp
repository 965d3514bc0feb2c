// The order of a set run's items by the foreign keys of their tables: each
// after the items it refers to, else in the selection's order; a cycle of
// the destination's own keys (or a table that refers to itself) goes
// together at its first item's place and is named, one of created tables'
// source keys is only ordered; the items of a group (pairs into one table)
// go one after the other at the place the first of them goes.

#include <gtest/gtest.h>

#include "transfer/run/ItemOrder.h"

namespace {

struct TOrderCase {
  const char* Name;
  std::vector<std::vector<int>> Parents;  // of each item
  std::vector<bool> OwnKeys;              // empty: every item's
  std::vector<int> Order;
  std::vector<std::vector<int>> Cycles;
  bool Keyed;
  std::vector<int> Joins = {};  // the first item of each item's group
  std::vector<std::vector<int>> Groups = {};
};

const std::vector<TOrderCase> OrderCases = {
    {"no_keys_keep_the_selection", {{}, {}, {}}, {}, {0, 1, 2}, {}, false},
    // 0 -> 1 -> 2: the grandchild first in the selection goes last.
    {"parents_of_several_levels_go_first", {{1}, {2}, {}, {}}, {}, {2, 1, 0, 3}, {}, true},
    {"an_item_moves_only_as_far_as_its_key_asks", {{}, {3}, {}, {}, {}}, {}, {0, 2, 3, 1, 4}, {}, true},
    // 1 and 2 refer to each other; 0 refers to 2, 3 is their parent.
    {"a_cycle_goes_together_after_its_parents", {{2}, {2, 3}, {1}, {}}, {}, {3, 1, 2, 0}, {{1, 2}}, true},
    {"a_table_that_refers_to_itself_is_a_cycle_of_one", {{0}, {0}}, {}, {0, 1}, {{0}}, true},
    {"a_cycle_of_source_keys_is_only_ordered", {{1}, {0}, {}}, {false, false, true}, {0, 1, 2}, {}, true},
    {"a_cycle_of_three", {{1}, {2}, {0}, {0}}, {}, {0, 1, 2, 3}, {{0, 1, 2}}, true},
    {"a_later_pair_moves_up_to_the_first", {{}, {}, {}}, {}, {0, 2, 1}, {}, false, {0, 1, 0}, {{0, 2}}},
    // 0 and 3 go into one table, which refers to 1's and 2's refers to.
    {"a_group_goes_after_its_table_s_parents_and_before_its_children",
     {{1}, {}, {0, 3}, {1}},
     {},
     {1, 0, 3, 2},
     {},
     true,
     {0, 1, 2, 0},
     {{0, 3}}},
    // 0 and 2 go into a table that refers to 1's, which refers back.
    {"a_group_stays_whole_inside_a_cycle",
     {{1}, {0, 2}, {1}},
     {},
     {0, 2, 1},
     {{0, 2, 1}},
     true,
     {0, 1, 0},
     {{0, 2}}},
    {"a_group_into_a_table_that_refers_to_itself", {{0, 1}, {0, 1}}, {}, {0, 1}, {{0, 1}}, true, {0, 0}, {{0, 1}}},
};

class ItemOrders : public testing::TestWithParam<TOrderCase> {};

}  // namespace

TEST_P(ItemOrders, GoParentsFirstAndKeepTheSelectionOtherwise) {
  const TOrderCase& c = GetParam();
  const std::vector<bool> own = c.OwnKeys.empty() ? std::vector<bool>(c.Parents.size(), true) : c.OwnKeys;
  const TItemOrder order = OrderByParents(c.Parents, own, c.Joins);
  EXPECT_EQ(order.Items, c.Order);
  EXPECT_EQ(order.Cycles, c.Cycles);
  EXPECT_EQ(order.Keyed, c.Keyed);
  EXPECT_EQ(order.Groups, c.Groups);
  for (const std::vector<int>& cycle : c.Cycles) {
    const auto at = std::find(order.Items.begin(), order.Items.end(), cycle.front());
    ASSERT_NE(order.CycleAt(size_t(at - order.Items.begin())), nullptr);
  }
  for (const std::vector<int>& group : c.Groups) {
    const auto at = std::find(order.Items.begin(), order.Items.end(), group.front());
    ASSERT_EQ(order.GroupAt(size_t(at - order.Items.begin())), &order.Groups[size_t(&group - c.Groups.data())]);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, ItemOrders, testing::ValuesIn(OrderCases),
                         [](const testing::TestParamInfo<TOrderCase>& AInfo) { return AInfo.param.Name; });
