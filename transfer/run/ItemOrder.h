#pragma once
// The order in which the items of a set run go: each after the items whose
// tables its table's foreign keys refer to (the destination's keys; for a
// table the run creates, which has none yet, the source table's), and
// otherwise in the items' own order. Items whose tables refer to each other
// round a cycle of keys go one after the other, in their own order, at the
// place of the first of them.
//
// The items of a group, the pairs that Replace one table the run does not
// create, go one after the other too, at the place of the first of them:
// they are one table to the keys, so that each of them goes after the
// tables that table refers to and before those that refer to it, a later
// pair moving up to the first; a group of a table in a cycle goes whole
// inside the cycle's items.

#include <vector>

#include "transfer/options/ItemMapOptions.h"

class TDBDictionary;

struct TItemOrder {
  // Every item, in the order they go.
  std::vector<int> Items;
  // The items of each cycle of the destination's own keys, in the order
  // they go (one after the other in Items): tables that refer to each
  // other, or one that refers to itself.
  std::vector<std::vector<int>> Cycles;
  // The items of each group, in the order they go (one after the other in
  // Items).
  std::vector<std::vector<int>> Groups;
  // Some foreign key refers from one item's table to another's, or to its
  // own.
  bool Keyed = false;

  // The cycle whose first item goes at APlace of Items; null for none.
  const std::vector<int>* CycleAt(size_t APlace) const;
  // The group whose first item goes at APlace of Items; null for none.
  const std::vector<int>* GroupAt(size_t APlace) const;
};

// AParents[i]: the items whose tables item i's table refers to (i itself
// for a table that refers to itself). AOwnKeys[i]: those are the
// destination's own keys, so that a cycle of them is one. AJoins[i]: the
// first item of the group item i is of, or i (empty: no groups).
TItemOrder OrderByParents(const std::vector<std::vector<int>>& AParents, const std::vector<bool>& AOwnKeys,
                          const std::vector<int>& AJoins = {});

// The order of the items of ATables by the keys ADest holds for their
// tables, or ASource for a table to be created. A table whose keys cannot
// be read refers to none (logged).
TItemOrder OrderItems(const std::vector<TItemTables>& ATables, TDBDictionary& ASource, TDBDictionary& ADest);
