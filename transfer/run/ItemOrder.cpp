#include "transfer/run/ItemOrder.h"

#include <algorithm>
#include <functional>

#include "dbaccess/side/DBDictionary.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

namespace {

// The strongly connected parts of the graph (Tarjan): each item's part,
// numbered from 0.
std::vector<int> Parts(const std::vector<std::vector<int>>& AParents) {
  const int count = int(AParents.size());
  std::vector<int> part(size_t(count), -1), index(size_t(count), -1), low(size_t(count), 0);
  std::vector<bool> onStack(size_t(count), false);
  std::vector<int> stack;
  int next = 0, parts = 0;
  const std::function<void(int)> visit = [&](int AItem) {
    index[size_t(AItem)] = low[size_t(AItem)] = next++;
    stack.push_back(AItem);
    onStack[size_t(AItem)] = true;
    for (const int parent : AParents[size_t(AItem)]) {
      if (index[size_t(parent)] < 0) {
        visit(parent);
        low[size_t(AItem)] = std::min(low[size_t(AItem)], low[size_t(parent)]);
      } else if (onStack[size_t(parent)]) {
        low[size_t(AItem)] = std::min(low[size_t(AItem)], index[size_t(parent)]);
      }
    }
    if (low[size_t(AItem)] != index[size_t(AItem)]) return;
    for (;;) {
      const int member = stack.back();
      stack.pop_back();
      onStack[size_t(member)] = false;
      part[size_t(member)] = parts;
      if (member == AItem) break;
    }
    ++parts;
  };
  for (int i = 0; i < count; ++i)
    if (index[size_t(i)] < 0) visit(i);
  return part;
}

// The order of the graph's nodes: each after its parents, else in their
// own order, a cycle of own keys named.
TItemOrder OrderNodes(const std::vector<std::vector<int>>& AParents, const std::vector<bool>& AOwnKeys) {
  const int count = int(AParents.size());
  const std::vector<int> part = Parts(AParents);
  const int parts = count > 0 ? *std::max_element(part.begin(), part.end()) + 1 : 0;
  // Each part's items in their order, and the parts it must wait for.
  auto members = std::vector<std::vector<int>>(size_t(parts));
  auto waitsFor = std::vector<std::vector<int>>(size_t(parts));
  TItemOrder order;
  for (int i = 0; i < count; ++i) {
    members[size_t(part[size_t(i)])].push_back(i);
    for (const int parent : AParents[size_t(i)]) {
      order.Keyed = true;
      if (part[size_t(parent)] != part[size_t(i)]) waitsFor[size_t(part[size_t(i)])].push_back(part[size_t(parent)]);
    }
  }
  // Of the parts whose parents are all written, the one of the first item
  // goes next: an item moves only as far as a key asks.
  std::vector<bool> done(size_t(parts), false);
  for (int placed = 0; placed < parts; ++placed) {
    int best = -1;
    for (int p = 0; p < parts; ++p) {
      if (done[size_t(p)]) continue;
      const bool ready = std::all_of(waitsFor[size_t(p)].begin(), waitsFor[size_t(p)].end(),
                                     [&done](int AParent) { return done[size_t(AParent)]; });
      if (ready && (best < 0 || members[size_t(p)].front() < members[size_t(best)].front())) best = p;
    }
    done[size_t(best)] = true;
    const std::vector<int>& items = members[size_t(best)];
    order.Items.insert(order.Items.end(), items.begin(), items.end());
    const bool refersToItself =
        std::find(AParents[size_t(items.front())].begin(), AParents[size_t(items.front())].end(), items.front()) !=
        AParents[size_t(items.front())].end();
    const bool ownKeys =
        std::all_of(items.begin(), items.end(), [&AOwnKeys](int AItem) { return AOwnKeys.at(size_t(AItem)); });
    if ((items.size() > 1 || refersToItself) && ownKeys) order.Cycles.push_back(items);
  }
  return order;
}

}  // namespace

const std::vector<int>* TItemOrder::CycleAt(size_t APlace) const {
  if (APlace >= Items.size()) return nullptr;
  for (const std::vector<int>& cycle : Cycles)
    if (!cycle.empty() && cycle.front() == Items[APlace]) return &cycle;
  return nullptr;
}

const std::vector<int>* TItemOrder::GroupAt(size_t APlace) const {
  if (APlace >= Items.size()) return nullptr;
  for (const std::vector<int>& group : Groups)
    if (!group.empty() && group.front() == Items[APlace]) return &group;
  return nullptr;
}

TItemOrder OrderByParents(const std::vector<std::vector<int>>& AParents, const std::vector<bool>& AOwnKeys,
                          const std::vector<int>& AJoins) {
  // The items of a group are one node, numbered in the order of their first
  // items, whose parents are those of each of them.
  const size_t count = AParents.size();
  std::vector<int> nodeOf(count, -1);
  std::vector<std::vector<int>> nodeItems;
  for (size_t i = 0; i < count; ++i) {
    const size_t first = AJoins.empty() ? i : size_t(AJoins.at(i));
    if (first >= i || nodeOf.at(first) < 0) {
      nodeOf[i] = int(nodeItems.size());
      nodeItems.emplace_back();
    } else {
      nodeOf[i] = nodeOf[first];
    }
    nodeItems[size_t(nodeOf[i])].push_back(int(i));
  }
  std::vector<std::vector<int>> nodeParents(nodeItems.size());
  std::vector<bool> nodeOwnKeys(nodeItems.size(), true);
  for (size_t i = 0; i < count; ++i) {
    std::vector<int>& parents = nodeParents[size_t(nodeOf[i])];
    for (const int parent : AParents[i])
      if (std::find(parents.begin(), parents.end(), nodeOf.at(size_t(parent))) == parents.end())
        parents.push_back(nodeOf[size_t(parent)]);
    if (!AOwnKeys.at(i)) nodeOwnKeys[size_t(nodeOf[i])] = false;
  }
  const TItemOrder nodes = OrderNodes(nodeParents, nodeOwnKeys);
  const auto itemsOf = [&nodeItems](const std::vector<int>& ANodes) {
    std::vector<int> items;
    for (const int node : ANodes)
      items.insert(items.end(), nodeItems[size_t(node)].begin(), nodeItems[size_t(node)].end());
    return items;
  };
  TItemOrder order;
  order.Keyed = nodes.Keyed;
  order.Items = itemsOf(nodes.Items);
  for (const std::vector<int>& cycle : nodes.Cycles) order.Cycles.push_back(itemsOf(cycle));
  for (const int node : nodes.Items)
    if (nodeItems[size_t(node)].size() > 1) order.Groups.push_back(nodeItems[size_t(node)]);
  return order;
}

TItemOrder OrderItems(const std::vector<TItemTables>& ATables, TDBDictionary& ASource, TDBDictionary& ADest) {
  const QString defaultSchema = ADest.GetDefaultSchema();
  const auto destSchema = [&defaultSchema](const QString& ASchema) {
    return Trim(ASchema).isEmpty() ? defaultSchema : ASchema;
  };
  std::vector<std::vector<int>> parents(ATables.size());
  std::vector<bool> ownKeys(ATables.size(), false);
  for (size_t i = 0; i < ATables.size(); ++i) {
    const TItemTables& item = ATables[i];
    ownKeys[i] = !item.DestCreated;
    std::vector<TForeignKey> keys;
    try {
      keys = item.DestCreated ? ASource.GetForeignKeys(item.SourceSchema, item.SourceTable)
                              : ADest.GetForeignKeys(destSchema(item.DestSchema), item.DestTable);
    } catch (const std::exception& e) {
      TLog::Global().Info("OrderItems: the foreign keys of " + item.DestTable + " are not known: " + MessageOf(e));
    }
    for (const TForeignKey& key : keys) {
      for (size_t j = 0; j < ATables.size(); ++j) {
        const TItemTables& other = ATables[j];
        // A table to be created refers by its source's names.
        const bool refers = item.DestCreated
                                ? SameText(other.SourceTable, key.ParentTable)
                                : !other.DestCreated && other.DestTable == key.ParentTable &&
                                      SameText(destSchema(other.DestSchema),
                                               key.ParentSchema.isEmpty() ? destSchema(item.DestSchema)
                                                                          : key.ParentSchema);
        if (refers && std::find(parents[i].begin(), parents[i].end(), int(j)) == parents[i].end())
          parents[i].push_back(int(j));
      }
    }
  }
  // The pairs that Replace one table land together.
  std::vector<int> joins(ATables.size());
  for (size_t i = 0; i < ATables.size(); ++i) {
    joins[i] = int(i);
    const TItemTables& item = ATables[i];
    if (!item.Replaces || item.DestCreated) continue;
    for (size_t j = 0; j < i; ++j) {
      const TItemTables& other = ATables[j];
      if (other.Replaces && !other.DestCreated && other.DestTable == item.DestTable &&
          SameText(destSchema(other.DestSchema), destSchema(item.DestSchema))) {
        joins[i] = int(j);
        break;
      }
    }
  }
  return OrderByParents(parents, ownKeys, joins);
}
