#pragma once
// CREATE TABLE and CREATE INDEX for MySQL: back-quoted names, lower-case
// names of at most 64 characters, current-time defaults as the server's clock,
// AUTO_INCREMENT, and tables in utf8mb4 so that no character is lost.

#include "dbaccess/schema/TableCreator.h"

class TMysqlTableCreator : public TTableCreator {
 public:
  TMysqlTableCreator();

  std::unique_ptr<TDBHelper> CreateDBHelper() const override;
  // By the column's type, letter case counting: a current-time default
  // (IsCurrentTimeDefault) of "timestamp" gives CURRENT_TIMESTAMP, of "date"
  // and "datetime" NOW(); "boolean" and "bit" take a whole number unquoted;
  // everything else, a literal date included, is a quoted string.
  QString GetDefaultClause() const override;
  QString GetAutoIncrementClause() const override;
  // A char or varchar column of the key or of a UNIQUE index compares
  // byte for byte (TDBHelper::GetExactTextCollation): rows whose keys differ
  // only in case, accents or trailing blanks are different rows, as they
  // are in SQLite.
  QString GetFieldType(const QString& AType) const override;
  QString GetTableOptions() const override;
  void InitFieldTypes() override;
  void InitNoKeyFieldTypes() override;
  int GetMaxTableNameLength() const override { return 64; }
  int GetMaxFieldNameLength() const override { return 64; }
  // Lower case.
  QString NormalizeName(const QString& AName) const override;
  bool SupportsAutoIncrement() const override { return true; }
};
