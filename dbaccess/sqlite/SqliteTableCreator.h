#pragma once
// CREATE TABLE and CREATE INDEX for SQLite: bracket-quoted names, quoted
// defaults (a current-time default of a date or time column written as the
// clock's keyword), an auto-increment column declared "PRIMARY KEY AUTOINCREMENT",
// and index names made unique across the database by the table's name.

#include "dbaccess/schema/TableCreator.h"

class TSqliteTableCreator : public TTableCreator {
 public:
  TSqliteTableCreator();

  std::unique_ptr<TDBHelper> CreateDBHelper() const override;
  QString GetDefaultClause() const override;
  QString GetAutoIncrementClause() const override;
  bool IsIndexNameLocal() const override { return false; }
  void InitFieldTypes() override;
  void InitNoKeyFieldTypes() override;
  bool SupportsAutoIncrement() const override { return true; }
};
