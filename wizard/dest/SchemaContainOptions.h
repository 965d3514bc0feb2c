#pragma once
// The container of a table-set destination: a destination schema, the one
// write mode of all its tables, and the schema's table list (read from the
// destination side at construction and on each refresh). Session keys:
// "DestSchema", then "LoadType".

#include <memory>

#include "foundation/StringList.h"
#include "wizard/dest/DestBatchDBOptions.h"
#include "wizard/dest/DestSchemaOptions.h"
#include "wizard/dest/DestSetContainOptions.h"

class TDBObjectFactory;

class TSchemaContainOptions : public TDestSetContainOptions {
 public:
  TSchemaContainOptions();
  ~TSchemaContainOptions() override;

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;
  void Refresh() override { RefreshTables(); }
  // The schema's.
  QStringList RunProblems() override { return SchemaOptions->RunProblems(); }

  // The destination table options take the schema, the item's destination
  // table (AItems' first name, made safe) and the set's write mode.
  void ApplyReferableItems(TDestOptions& ADestOptions, const QStringList& AItems) override;
  // Letter case ignored.
  bool IsNewItem(const QString& AName) const override;
  // The table list's entry of that name: the same spelling when there is
  // one (names can differ only in case on a server that tells them apart),
  // else the first in another case; AName when the schema has none.
  QString ContainedItemName(const QString& AName) const override;
  // The schema, or the destination database's name when there is none.
  QString GetContainerName() const override;

  void RefreshTables();
  // ADestOptions must be table destination options: schema, table AName,
  // write mode; their field settings cleared; refreshed. AName is the name
  // the table has or is created under, "\" and "/" kept: rows go where the
  // table is.
  void ApplyToTableOptions(TDestOptions& ADestOptions, const QString& AName);
  // "Import Type : <mode>", and for Replace a line of what it does to the
  // tables.
  QString WriteModeDesc() const override;

  std::unique_ptr<TDestSchemaOptions> SchemaOptions;
  std::unique_ptr<TDestBatchDBOptions> BatchOptions;
  TStringList TableList;
  TDBObjectFactory* DBObjectFactory = nullptr;  // the destination side's, borrowed
};
