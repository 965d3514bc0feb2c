#pragma once
// The destination options of one table of the target database: the schema
// and table sub-models, the table's structure (filled from the live table
// by Refresh), the date-format matcher over that structure, and the two
// writers a run may use: the target database's writer, or a SQL file
// writer when "SaveToSqlFile" names a file.
//
// Session keys: those of the schema and table models, then "DestFields"
// (read, else the older "Fields"): one row per field joined by "|", each
// "<field>;<DB type>;<date format>;<NULLIF text>". Rows written by older
// versions may use ",", "#" or "*" instead of ";" and may lack the DB type
// (three parts: field, DB type, NULLIF text).

#include <QString>
#include <QStringList>
#include <memory>

#include "transfer/options/DestOptions.h"
#include "wizard/dest/DestSchemaOptions.h"
#include "wizard/dest/DestTableOptions.h"

class TDBTableStruct;
class TSqlWriter;
class TTableDateFormatMatcher;
class TUniDBWriter;

class TTableDestOptions : public TDestOptions {
 public:
  TTableDestOptions();
  ~TTableDestOptions() override;

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  // A malformed DestFields row raises "TTableDestOptions.LoadFromFile, Parse
  // Fields Error." and keeps the rows read before it.
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;
  // The structure from the live table when a table is named, with the
  // fields, date formats and NULLIF texts of these options. A table (or its
  // schema) that the database lacks leaves the structure empty, so that a
  // session naming it still loads and its page can ask for another; a run
  // then refuses it with the database's message.
  void Refresh() override;
  QString Description() const override;
  // A schema or table the target database lacks, or a field of the field
  // map that the table does not have.
  QStringList RunProblems() override;

  // False for "Struct Only".
  bool NeedConvertData() const override;
  // "DB: <connection key>, Table: [<schema>.]<table>".
  QString DestDesc() const override;
  // "Load Type : <mode>", and for Replace a line of what it does to the
  // table (by whether the table keeps transactions).
  QString WriteModeDesc() const override;
  QString ItemName() const override;
  // One setting per field of the structure, "auto detect" for date fields.
  void LoadDefaultItems() override;

  QString GetDestSchema() const { return TableOptions->DestSchema; }
  void SetDestSchema(const QString& AName);
  QString GetDestTable() const { return TableOptions->DestTable; }
  void SetDestTable(const QString& AName) { TableOptions->DestTable = AName; }
  QString GetLoadType() const { return TableOptions->LoadType; }
  void SetLoadType(const QString& AType) { TableOptions->LoadType = AType; }
  QString GetUpdateKey() const { return TableOptions->UpdateKey; }
  QString GetSaveToSqlFile() const { return TableOptions->SaveToSqlFile; }
  QString GetSqlToSqlEncoding() const { return TableOptions->SqlToSqlEncoding; }
  // The structure's column-type list, "field=type" items.
  QStringList GetFieldDBTypes() const;
  // Every column of the table as the structure last read it.
  QStringList GetStructFieldNames() const;

  // The DestFields text of the current settings.
  QString DestFieldsText() const;

  const std::unique_ptr<TDestSchemaOptions> SchemaOptions;
  const std::unique_ptr<TDestTableOptions> TableOptions;
  const std::unique_ptr<TDBTableStruct> TableStruct;

 protected:
  // The database writer; the SQL file writer is made when a run asks for it.
  void CreateDataWriter() override;
  void ConfigDataWriter() override;

 private:
  void LoadDestFields(const QString& AText);
  bool DestTableExists() const;

  std::unique_ptr<TTableDateFormatMatcher> FMatcher;
  // The writer the base holds, typed; one of them is null.
  TUniDBWriter* FDBWriter = nullptr;
  TSqlWriter* FSqlWriter = nullptr;
  // Why the last Refresh found no table; empty when it found one.
  QString FMissingTable;
};
