#pragma once
// The abstract base of the models that hold the container of a many-item
// destination set (a schema of tables) and aim the set's inner destination
// options at one item of it.

#include <QString>
#include <QStringList>

#include "transfer/base/DataConvertModel.h"

class TDestOptions;

class TDestSetContainOptions : public TDataConvertModel {
 public:
  // AItems: the item's destination name first, the source item's proposed
  // name second.
  virtual void ApplyReferableItems(TDestOptions& ADestOptions, const QStringList& AItems) = 0;
  // AName is not yet in the container.
  virtual bool IsNewItem(const QString& /*AName*/) const { return false; }
  // The container's own spelling of an item it holds (IsNewItem false).
  virtual QString ContainedItemName(const QString& AName) const { return AName; }
  virtual QString GetContainerName() const = 0;
  // The one write mode of the items and what it does, for the summary;
  // base: none.
  virtual QString WriteModeDesc() const { return QString(); }
  // AName with every "\" and "/" replaced by "_", for an item name made
  // into a file name.
  virtual QString SafeItemName(const QString& AName) const;
};
