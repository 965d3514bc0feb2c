#pragma once
// The item map of a set of source tables written into one destination
// table: item i is the source set's item i, and the destination options
// learn that they are shared, and whether the item is the first or the
// last, so that the one writer opens before the first item and closes after
// the last (a Replace empties the table only once). Nothing is stored.

#include "transfer/options/ItemMapOptions.h"

class TNTo1ItemMapOptions : public TItemMapOptions {
 public:
  void SaveToFile(const QString& /*AFileName*/, const QString& /*ASection*/) const override {}
  void LoadFromFile(const QString& /*AFileName*/, const QString& /*ASection*/) override {}
  bool IsEqual(const TDataConvertModel& AOther) const override;

  void SelectItem(int AIndex) override;
};
