#pragma once
// The source set of the one-to-one conversions: one item, its inner source
// options (a table or a query source).

#include "transfer/options/SourceSetOptions.h"

class T1ItemSourceSetOptions : public TSourceSetOptions {
 public:
  using TSourceSetOptions::TSourceSetOptions;

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  // The inner options' keys, then their sample.
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;

  void SelectItem(int /*AIndex*/) override {}
  int ItemCount() const override { return 1; }
  // The inner options' source description.
  QString ItemDesc() const override;
};
