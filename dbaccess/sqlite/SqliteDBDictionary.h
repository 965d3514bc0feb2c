#pragma once
// The SQLite catalogue: no schemas, tables without the engine's own
// sqlite_sequence, key columns and auto-increment columns from the table's
// column pragma and sqlite_sequence, and column types as declared.
//
// Columns are those "select *" returns: generated columns too, hidden
// columns of virtual tables not. Indexes on expressions and partial indexes
// are left out of a definition, which names them (LeftOutIndexes).
//
// Column types. SQLite keeps the type a column was declared with as text
// and gives it no sizes of its own. The generic "Columns" listing splits it
// into DATA_TYPE (the text before the first "(", blanks at both ends
// removed), DATA_LENGTH (the one number in the parentheses of a character,
// text, clob, binary or blob type) and DATA_PRECISION / DATA_SCALE (the
// first and second number of any other type, the scale 0 when only one is
// given), each NULL when absent:
//   "VARCHAR(50)"    -> "VARCHAR", length 50
//   "NUMERIC(10,2)"  -> "NUMERIC", precision 10, scale 2
//   "decimal (10,2)" -> "decimal", precision 10, scale 2
//   no type          -> "", no sizes
// The dictionary's type text (GetDBFieldTypes, GetTableInfo) is not rebuilt
// from those parts: it is the declared type itself, blanks at both ends
// removed and in lower case, so "varchar(50)", "numeric(10,2)",
// "decimal (10,2)" (the blank before "(" stays, which the type maps read as
// a base type of its own), "numeric" (no "(,)" for a type declared without
// sizes), "unsigned big int"; a column declared without a type has no type
// entry, so whoever creates a table from the definition uses its default
// type.

#include <memory>
#include <vector>

#include "dbaccess/schema/ColumnContentRead.h"
#include "dbaccess/side/UniDBDictionary.h"

class TSqliteDBDictionary : public TUniDBDictionary {
 public:
  // Key columns ("pk" position as the flag: "1", "2", ...) and, when the
  // table has a row in sqlite_sequence, its auto-increment column.
  void GetConstraints(const QString& ASchema, const QString& ATable, TTableInfo& ATableInfo) override;
  // Every column's storage classes and longest values, from one read of
  // the table's rows: a large table of the main database is read in
  // stretches of its rowids at once, each on a connection of its own to the
  // file (see RowidParts).
  static constexpr qint64 RowsPerPart = 50000;
  static constexpr int MostParts = 4;
  TColumnContents GetColumnContents(const QString& ASchema, const QString& ATable) override;
  std::vector<TColumnContent> GetResultContents(const QString& ASql) override;
  void GetIndexes(const QString& ASchema, const QString& ATable, TTableInfo& ATableInfo) override;
  // Always empty.
  TStringList GetSchemas() override;
  QString GetDefaultSchema() const override;
  TStringList GetTables(const QString& ASchema) override;
  // The primary-key columns in column order.
  TStringList GetUniqueIndexFields(const QString& ASchema, const QString& ATable) override;
  // From the foreign-key pragma; the keys have no names, and a parent
  // column is empty where the key refers to the parent's primary key.
  std::vector<TForeignKey> GetForeignKeys(const QString& ASchema, const QString& ATable) override;

 protected:
  void ReplaceColumnTypes(const QString& ASchema, const QString& ATable, TStringList& AFieldTypes) override;

 private:
  struct TPragmaColumn {
    QString Name;
    QString Type;  // as declared
    QString Pk;    // position in the primary key, "0" when not a key column
  };
  // The table's columns in their defined order.
  std::vector<TPragmaColumn> ReadColumns(const QString& ASchema, const QString& ATable);
  // ASelect (the table's columns, from ATable of the main database) split
  // into stretches of rowids, the first on this connection, each other on
  // a connection to the same file that AHelpers gets; empty where the
  // table is read in one: too few rows (ATotal) or cores, no rowid to go
  // by, or a connection that would not see what this one sees (a
  // transaction open on it, a database in memory).
  std::vector<TContentPart> RowidParts(const QString& ATable, const std::vector<TPragmaColumn>& AColumns,
                                       const QString& ASelect, qint64 ATotal,
                                       std::vector<std::unique_ptr<TUniConnection>>& AHelpers);
  // The CREATE INDEX statement of AIndex; empty for one SQLite made itself.
  QString IndexSql(const QString& ASchema, const QString& AIndex);
};
