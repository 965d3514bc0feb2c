#pragma once
// The MySQL catalogue, read from INFORMATION_SCHEMA: schemas are databases,
// the default schema is the connection's database, tables are the "BASE
// TABLE" entries, and a table's column types, keys, auto-increment columns
// and indexes come from COLUMNS and STATISTICS. Schema and table names are
// bound values; an empty schema means the connection's database. Columns
// and index columns come in their defined order.

#include "dbaccess/side/UniDBDictionary.h"

class TMysqlDBDictionary : public TUniDBDictionary {
 public:
  TStringList GetSchemas() override;
  QString GetDefaultSchema() const override;
  // Base tables and system-versioned ones, which take rows as any table.
  TStringList GetTables(const QString& ASchema) override;
  // column=COLUMN_TYPE in lower case ("int(11)", "decimal(10,2) unsigned").
  TStringList GetDBFieldTypes(const QString& ASchema, const QString& ATable) override;
  // Types as DATA_TYPE with the sizes that creating the column needs
  // ("decimal(10,2)", "varchar(50)"); defaults as their values (a text
  // without quotes, none as empty), also where the server writes them as
  // SQL; the index "PRIMARY" gives the key columns, every other index its
  // columns and kind.
  std::unique_ptr<TTableInfo> GetTableInfo(const QString& ASchema, const QString& ATable) override;
  // From STATISTICS, "PRIMARY" among them; an index that holds a column by
  // a prefix (SUB_PART) is among PrefixIndexes.
  void GetIndexes(const QString& ASchema, const QString& ATable, TTableInfo& ATableInfo) override;
  // The table's engine supports transactions (InnoDB does; MyISAM, Aria
  // and MEMORY keep what a rolled-back statement wrote). False for a view.
  bool KeepsWritesInTransactions(const QString& ASchema, const QString& ATable) override;
  bool FiresTriggersBeforeInsert(const QString& ASchema, const QString& ATable) override;
  bool FiresTriggers(const QString& ASchema, const QString& ATable) override;
  // A trigger whose body names a table (or view) that keeps no
  // transactions, a sequence, or a stored routine, of the trigger's schema
  // or one the body names: a body is not parsed, so a name it holds counts.
  bool TriggersWriteOutsideTransactions(const QString& ASchema, const QString& ATable) override;
  // No CHECK constraint (of the table or a column) and no foreign key; the
  // auto-increment column is AKey; every column left out is nullable, has
  // a default, or is generated, and a default the server computes is none
  // but the clock (an expression may draw a sequence's next value).
  bool InsertsOfAKeyThereOnlyUpdate(const QString& ASchema, const QString& ATable, const QString& AKey,
                                    const QStringList& AWritten) override;
  // From INFORMATION_SCHEMA.TABLES, which reads the counter as it stands.
  qint64 NextAutoIncrement(const QString& ASchema, const QString& ATable) override;
  bool LeavesRowsOutOnlyForKeys(const QString& ASchema, const QString& ATable) override;
  // From TABLES, REFERENTIAL_CONSTRAINTS (names compared as the catalogue
  // spells them), TRIGGERS and COLUMNS; not known for a table that is not
  // there.
  TEmptyingFacts GetEmptyingFacts(const QString& ASchema, const QString& ATable) override;
  // From REFERENTIAL_CONSTRAINTS and KEY_COLUMN_USAGE, the columns in their
  // order in the key.
  std::vector<TForeignKey> GetForeignKeys(const QString& ASchema, const QString& ATable) override;

 private:
  // A query on INFORMATION_SCHEMA with :schema_name and :table_name bound
  // (and :table_schema, where given).
  std::unique_ptr<TUniQuery> OpenTableQuery(const QString& ASql, const QString& ASchema, const QString& ATable,
                                            const QString& ATableSchema = QString());
  // The table's indexes into ATableInfo; AKeyApart: the key's columns go
  // to PrimaryKeyFields instead of an index "PRIMARY".
  void ReadIndexes(const QString& ASchema, const QString& ATable, TTableInfo& ATableInfo, bool AKeyApart);
  // Whether a CHECK constraint or a foreign key of the table judges its rows.
  bool HasChecksOrForeignKeys(const QString& ASchema, const QString& ATable);
};
