#pragma once
// The item map of the one-to-one conversions: the one source item goes to
// the one destination item. It stores nothing.

#include "transfer/options/ItemMapOptions.h"

class T1To1ItemMapOptions : public TItemMapOptions {
 public:
  void SaveToFile(const QString& /*AFileName*/, const QString& /*ASection*/) const override {}
  void LoadFromFile(const QString& /*AFileName*/, const QString& /*ASection*/) override {}
  // Always equal to another map of this class.
  bool IsEqual(const TDataConvertModel& AOther) const override;
  void SelectItem(int /*AIndex*/) override {}
};
