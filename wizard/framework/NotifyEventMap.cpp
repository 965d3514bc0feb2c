#include "wizard/framework/NotifyEventMap.h"

void TNotifyEventMap::Add(const QString& AKey, TNotifyEvent AEvent) {
  FItems.push_back({AKey, std::make_unique<TNotifyEventWrapper>(std::move(AEvent))});
}

TNotifyEvent TNotifyEventMap::Get(const QString& AKey) const {
  for (const TItem& item : FItems)
    if (item.Key == AKey) return item.Wrapper->Event;
  return {};
}
