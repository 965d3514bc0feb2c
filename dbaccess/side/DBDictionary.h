#pragma once
// The catalogue of one connection: schemas, tables, views, column types, a
// table's whole definition (columns, types, not-null flags, defaults, keys,
// auto-increment columns, indexes), the columns that identify a row and the
// field names of any table, plus the few statements that need only a
// qualified table name. This base reads through the generic metadata
// listings; each database kind fills in what they do not give. A dictionary
// is bound once (SetConnection), reads the live catalogue on every call and
// keeps nothing; every list and definition it returns is the caller's.
//
// Names reach catalogue statements only as bound values, and statements on
// tables only through the dialect's quoting.
//
// Column type texts from the generic metadata (DATA_TYPE, DATA_LENGTH,
// DATA_PRECISION, DATA_SCALE), T being the lower-cased DATA_TYPE:
// - "decimal", "numeric": T(precision,scale);
// - GetDBFieldTypes: "varchar", "nvarchar", "char", "nchar", "vargraphic",
//   "varbinary": T(length);
// - GetTableInfo: "varchar", "nvarchar", "varchar2", "nvarchar2",
//   "vargraphic", "varbinary": T(length), a length of -1 written "MAX";
//   "char", "nchar": T(length);
// - any other type: T alone.
// A size the catalogue leaves NULL is written as empty ("numeric(,)"): the
// type maps drop such parameters. SQLite reports its declared types instead
// (see TSqliteDBDictionary).

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "dbaccess/schema/ColumnContent.h"
#include "foundation/StringList.h"
#include "platform/runtime/Object.h"

class TDBHelper;
class TTableInfo;
class TUniConnection;
class TUniMetaData;

// What deleting every row of a table involves beyond its rows, and what
// TRUNCATE would reset that a DELETE keeps.
struct TEmptyingFacts {
  // A foreign key that refers to the table.
  struct TReference {
    QString Table;  // its table, schema-qualified where the schema is another
    QString Constraint;
    QString DeleteRule;  // "CASCADE", "SET NULL", "SET DEFAULT", "RESTRICT" or "NO ACTION"
    bool Self = false;   // one of the table's own
  };
  // The table as the catalogue spells it, schema-qualified; empty where
  // the kind cannot tell, and then nothing else is filled either.
  QString Identity;
  std::vector<TReference> References;
  QStringList DeleteTriggers;
  QString AutoIncrementField;  // empty where there is none
};

// A foreign key of a table: its columns refer to the parent's, pair by pair.
// A parent column left empty is the parent's primary-key column at that place
// (SQLite names no column where the key refers to the parent's primary key).
struct TForeignKey {
  QString Name;  // empty where the database names none
  QStringList Columns;
  QString ParentSchema;  // empty: the table's own
  QString ParentTable;
  QStringList ParentColumns;
};

class TDBDictionary : public TObject {
 public:
  TDBDictionary();
  ~TDBDictionary() override;

  // Fills IndexTypes and IndexFields of the definition.
  virtual void GetIndexes(const QString& ASchema, const QString& ATable, TTableInfo& ATableInfo);
  // Key columns and auto-increment columns the generic listings miss. Base:
  // nothing.
  virtual void GetConstraints(const QString& ASchema, const QString& ATable, TTableInfo& ATableInfo);
  // The name as catalogue restrictions want it; unchanged in every kind.
  virtual QString ConvertName(const QString& AName) const;
  virtual QString GetConnectionKey() const = 0;
  virtual TStringList GetSchemas() = 0;
  virtual QString GetDefaultSchema() const = 0;
  virtual TStringList GetTables(const QString& ASchema) = 0;
  virtual TStringList GetViews(const QString& ASchema) = 0;
  // column=type items, in column order (a repeated name keeps its last type).
  virtual TStringList GetDBFieldTypes(const QString& ASchema, const QString& ATable);
  virtual std::unique_ptr<TTableInfo> GetTableInfo(const QString& ASchema, const QString& ATable);
  // The columns that identify a row. Base: every column that alone forms a
  // unique index.
  virtual TStringList GetUniqueIndexFields(const QString& ASchema, const QString& ATable);
  // What each column of the table holds, read from its rows
  // (ColumnContentRead.h: off the caller's thread where it can be, heeding
  // Stop, telling its progress). Base: nothing known (no entries): the
  // database keeps its columns to their types.
  virtual TColumnContents GetColumnContents(const QString& ASchema, const QString& ATable);
  // The same for each column of a query's result, in order. Base: none.
  virtual std::vector<TColumnContent> GetResultContents(const QString& ASql);
  // "drop table " + the qualified name.
  virtual QString GetDropTableSql(const QString& ASchema, const QString& ATable) const;
  // Whether a rolled-back transaction takes back every row it wrote into
  // the table. Base: not known, so false.
  virtual bool KeepsWritesInTransactions(const QString& ASchema, const QString& ATable);
  // Whether a trigger of the table runs before a row is inserted (so also
  // for a row the insert then leaves out). Base: not known, so true.
  virtual bool FiresTriggersBeforeInsert(const QString& ASchema, const QString& ATable);
  // Whether the table has a trigger of any kind. Base: not known, so true.
  virtual bool FiresTriggers(const QString& ASchema, const QString& ATable);
  // Whether a trigger of the table may write where a rolled-back statement
  // leaves its writes (a table without transactions, a sequence): a row
  // whose statement is taken back and sent again runs it twice. Base: not
  // known, so wherever FiresTriggers.
  virtual bool TriggersWriteOutsideTransactions(const QString& ASchema, const QString& ATable);
  // Whether an INSERT of the fields AWritten, tried for a row whose key
  // the table holds and turned into an update of that row (ON DUPLICATE KEY
  // UPDATE), does no more than an UPDATE of those fields: no CHECK
  // constraint or foreign key judges the row it would have inserted, it
  // draws no auto-increment value (the table's auto-increment column, if
  // any, is AKey), no column it leaves out wants a value or takes a default
  // that may draw one (a sequence's next value). Triggers are FiresTriggers'
  // question. Base: not known, so false.
  virtual bool InsertsOfAKeyThereOnlyUpdate(const QString& ASchema, const QString& ATable, const QString& AKey,
                                            const QStringList& AWritten);
  // The value the table's auto-increment counter gives next: 0 when the
  // table has no auto-increment column, -1 when not known (base).
  virtual qint64 NextAutoIncrement(const QString& ASchema, const QString& ATable);
  // Whether a row an insert leaves out whole can be left out for its key
  // alone: the table has no foreign key of its own, no CHECK constraint and
  // no partitions. Base: not known, so false.
  virtual bool LeavesRowsOutOnlyForKeys(const QString& ASchema, const QString& ATable);
  // What emptying the table involves. Base: not known.
  virtual TEmptyingFacts GetEmptyingFacts(const QString& ASchema, const QString& ATable);
  // The table's foreign keys, in the order of their names. Base: none known.
  virtual std::vector<TForeignKey> GetForeignKeys(const QString& ASchema, const QString& ATable);

  // Stores the connection (not owned) and makes the dialect helper of its
  // provider, bound to it.
  void SetConnection(TUniConnection* AConnection);
  TUniConnection* Connection() const { return FConnection; }
  TDBHelper* Helper() const { return FHelper.get(); }
  QString GetProviderName() const;
  // The connection's database: the root of the database object tree.
  QString GetDatabaseName() const;
  // False for the kinds without schemas ("access", "sqlite", "dbf").
  bool SupportsSchema() const;
  QString GetQualifiedName(const QString& ASchema, const QString& ATable) const;
  QString GetSelectAllSql(const QString& ASchema, const QString& ATable) const;
  // The table's column names in order; empty (never an error) when the
  // table cannot be read.
  TStringList GetFieldNames(const QString& ASchema, const QString& ATable);
  bool CanCountRecords(const QString& ASql) const;

  // The schema and table last chosen by a user of the dictionary (the
  // create-table dialog preselects the schema).
  QString SelectedSchema;
  QString SelectedTable;

 protected:
  // Column type texts that the kind knows better than the generic listing
  // (name=type items of AFieldTypes replaced). Base: nothing.
  virtual void ReplaceColumnTypes(const QString& ASchema, const QString& ATable, TStringList& AFieldTypes);
  // The generic listing of that kind for the table, open on its first row.
  std::unique_ptr<TUniMetaData> OpenMetaData(const QString& AKind, const QString& ASchema, const QString& ATable);
  // The type text of the current "Columns" row (the rules above).
  static QString ColumnTypeText(TUniMetaData& AColumns, bool AForTableInfo);

 private:
  TUniConnection* FConnection = nullptr;
  std::unique_ptr<TDBHelper> FHelper;
};
