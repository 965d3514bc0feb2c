#pragma once
// The destination set of the one-to-one and many-to-one conversions: one
// destination item, its inner destination options (a table destination).

#include "transfer/options/DestSetOptions.h"

class T1ItemDestSetOptions : public TDestSetOptions {
 public:
  using TDestSetOptions::TDestSetOptions;

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  // The inner options' keys, then their refresh from the live table.
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;

  void SetReferableItems(const QStringList& /*AItems*/) override {}
  // The inner options' destination description.
  QString ItemDesc() const override;
};
