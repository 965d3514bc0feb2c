#pragma once
// The choice of a table set: a source schema (with its "Show Views" flag)
// and the chosen tables of it. Session keys: "SourceSchema", "ShowViews",
// then "SelectedItems".

#include <memory>

#include "wizard/source/SourceItemsOptions.h"
#include "wizard/source/SourceSchemaOptions.h"
#include "wizard/source/SourceSetChoiceOptions.h"

class TSchemaChoiceOptions : public TSourceSetChoiceOptions {
 public:
  TSchemaChoiceOptions();
  ~TSchemaChoiceOptions() override;

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;

  // Raises when no table is chosen.
  QString FirstItemName() const override;
  int ItemCount() const override;
  // ASourceOptions must be table source options; raises for a position
  // outside the chosen tables.
  void SelectItem(TSourceOptions& ASourceOptions, int AIndex) const override;
  // Letter case ignored.
  int IndexOfItem(const QString& AName) const override;
  const QStringList& ItemList() const override;
  // The schema, or the source database's name when there is none (SQLite).
  QString ItemDesc() const override;

  std::unique_ptr<TSourceSchemaOptions> SchemaOptions;
  std::unique_ptr<TSourceItemsOptions> ItemsOptions;
};
