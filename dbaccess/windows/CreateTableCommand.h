#pragma once
// Fills the create-table dialog and runs it modally: from a table
// definition (a mapped source table, or an existing table shown
// read-only), or from the column types or names a helper prepared (a query
// source, or an empty dialog).

#include <QString>
#include <memory>

#include "foundation/StringList.h"
#include "platform/runtime/Object.h"

class TCreateTableDlg;
class TDBDictionary;
class TTableCreateHelper;
class TTableCreator;
class TTableInfo;

class TCreateTableCommand : public TObject {
 public:
  TCreateTableCommand();
  ~TCreateTableCommand() override;
  TCreateTableCommand(const TCreateTableCommand&) = delete;
  TCreateTableCommand& operator=(const TCreateTableCommand&) = delete;

  // Not owned, all three.
  void SetDBDictionary(TDBDictionary* ADictionary) { Dictionary = ADictionary; }
  void SetTableCreateHelper(TTableCreateHelper* AHelper) { Helper = AHelper; }
  void SetTableCreator(TTableCreator* ACreator);
  // The table name as typed in the dialog.
  QString GetNewTableName() const;
  // The dialog shows the definition, in its schema among the dictionary's
  // (when one is set); true when it created the table.
  bool ExecuteFromTableInfo(const TTableInfo& ATableInfo);
  // The dialog shows the helper's schema (when it names one), table name
  // and columns (its types, else its names with the creator's default
  // type); true when it created the table.
  bool Execute();

  TStringList FieldTypes;
  TTableCreateHelper* Helper = nullptr;
  TTableCreator* TableCreator = nullptr;
  std::unique_ptr<TCreateTableDlg> Dialog;
  TDBDictionary* Dictionary = nullptr;

 private:
  // name=default type for each of the helper's names: an empty name becomes
  // "Field_" + its position, a repeated one gets "_2", "_3", ...
  void FieldTypesFromNames();
};
