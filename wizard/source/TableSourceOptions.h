#pragma once
// The source options of one table (or view) of the source database: the
// schema and table sub-models, the reader aimed at "select <selected
// columns> from <schema.table>", and the table's structure from the live
// table. The one-item source of TableToTable and every item of a table set
// use it. Names reach the statements only through the source dialect's
// quoting.
//
// Session keys: those of the source options, then "SourceSchema" and
// "ShowViews", then "SourceTable"; an "Unload" section without selected
// column names also reads the older "SelectedFields", else "UnloadFields"
// (comma-separated, each name dequoted once).

#include <QString>
#include <memory>

#include "transfer/options/SourceOptions.h"
#include "wizard/source/SourceSchemaOptions.h"
#include "wizard/source/SourceTableOptions.h"

class TDBHelper;
class TDBTableStruct;
class TUniDBReader;

class TTableSourceOptions : public TSourceOptions {
 public:
  TTableSourceOptions();
  ~TTableSourceOptions() override;

  // The base's reader and structure, then the schema options, the table
  // options (with the schema's name) and the source dialect's helper.
  void AfterConstruction() override;

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;
  // The base's sample. A table that the source database does not hold
  // (among its tables and views), or holds but cannot read (a virtual
  // table of a module not loaded, a view calling a function SQLite lacks),
  // gives an empty sample instead of the reader's failure, so a session
  // naming it still loads and its run is refused saying why.
  void Refresh() override;
  QString Description() const override;

  // Always the reader itself: the statement already lists the selected
  // columns in their order.
  TDataReader* DataReader() override;
  // No table named, a schema or table the source database lacks, or the
  // failure of the last sample's read of one it holds.
  QStringList ItemProblems() override;
  // "<ItemText> cannot be read: <the database's message>" when the last
  // sample of a table or view the source holds failed; else empty.
  QString ReadProblem() const;
  // "Source table \"[<schema>.]<table>\"", "Source view ..." for a view.
  QString ItemText() const override;
  bool ReadsColumnsByPosition() const override { return true; }
  // "DB: <connection key>, Table: [<schema>.]<table>".
  QString SourceDesc() const override;
  // The trimmed table name.
  QString ItemName() const override;
  // The same as SetSourceTable.
  void SetItemName(const QString& AName) override;
  // A table source has no named settings: both raise "Abstract Error".
  void SetParamValue(const QString& AName, const QString& AValue) override;
  QString GetParamValue(const QString& AName) const override;

  // "select <quoted selected columns> from <qualified table>".
  virtual QString GetSelectSql() const;

  QString GetSourceSchema() const;
  QString GetSourceTable() const;
  QString GetDBType() const;
  // Both the schema options and the table options' copy.
  void SetSourceSchema(const QString& AName);
  // The table, and the item title and destination item name.
  void SetSourceTable(const QString& AName);

  TUniDBReader* Reader() const { return FReader; }
  TDBTableStruct* DBTableStruct() const { return FTableStruct; }

  std::unique_ptr<TSourceSchemaOptions> SchemaOptions;
  std::unique_ptr<TSourceTableOptions> TableOptions;
  std::unique_ptr<TDBHelper> DBHelper;

 protected:
  std::unique_ptr<TTableStruct> NewTableStruct() override;
  std::unique_ptr<TDataReader> CreateDataReader() override;
  void ConfigDataReader() override;
  void ConfigSampleDataReader() override;
  void FillTableStruct() override;

 private:
  void ConfigReader(const QString& ASql);
  bool SourceTableExists() const;
  bool IsSourceView() const;
  QString QualifiedTableName() const;
  void LoadLegacyFieldList(const QString& AFileName, const QString& ASection);

  // The base's reader and structure, typed; the base owns them.
  TUniDBReader* FReader = nullptr;
  TDBTableStruct* FTableStruct = nullptr;
  // The database's message when the last sample of an item it holds failed.
  QString FReadFailure;
};
