#pragma once
// Event handlers kept by key while the controls they belong to are silenced.

#include <QString>
#include <memory>
#include <vector>

#include "platform/widgets/ControlEvents.h"

// One handler, taken at construction.
class TNotifyEventWrapper {
 public:
  explicit TNotifyEventWrapper(TNotifyEvent AEvent) : Event(std::move(AEvent)) {}

  const TNotifyEvent Event;
};

// Ordered (key, handler) pairs that own their wrappers. A key may be added
// more than once; Get finds the first pair under it.
class TNotifyEventMap {
 public:
  void Add(const QString& AKey, TNotifyEvent AEvent);
  // The handler of the first pair under AKey (compared with letter case);
  // empty when there is none.
  TNotifyEvent Get(const QString& AKey) const;
  int Count() const { return static_cast<int>(FItems.size()); }

 private:
  struct TItem {
    QString Key;
    std::unique_ptr<TNotifyEventWrapper> Wrapper;
  };
  std::vector<TItem> FItems;
};
