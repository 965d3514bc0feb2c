#pragma once
// Turns a table definition into one CREATE TABLE statement and its CREATE
// INDEX statements in one database's dialect, runs them through a SQL
// executor, and holds the naming rules every place that lets a user name a
// table, column or index goes by: the dialect's column types, its default
// type, the types that cannot be part of a primary key, the name length
// limits, name cleaning and name checks. Each database kind fills in its
// dialect; generic code gets a creator through
// TDBObjectFactory::CreateTableCreator and then hands it its SQL executor.
//
// Nothing is checked while building: names longer than the limits are cut,
// unknown types are written as given. A column that had to be renamed to
// stay distinct (or to fit the limit) keeps the attributes the definition
// gives its original name, and index and key lists follow the rename.

#include <QString>
#include <memory>

#include "dbaccess/schema/FieldInfo.h"
#include "foundation/StringList.h"
#include "platform/runtime/Object.h"

class TDBHelper;
class TSqlExecutor;
class TTableInfo;

class TTableCreator : public TObject {
 public:
  TTableCreator();
  ~TTableCreator() override;
  TTableCreator(const TTableCreator&) = delete;
  TTableCreator& operator=(const TTableCreator&) = delete;

  virtual void BeforeExecute() {}
  virtual void AfterExecute() {}
  virtual std::unique_ptr<TDBHelper> CreateDBHelper() const = 0;
  // The helper's qualified name of the definition's schema and table.
  virtual QString GetQualifiedTableName() const;
  virtual QString GetFieldType(const QString& AType) const { return AType; }
  // The DEFAULT clause of FieldInfo's column (its default is not empty).
  virtual QString GetDefaultClause() const = 0;
  virtual QString GetAutoIncrementClause() const = 0;
  // Text after the closing parenthesis of CREATE TABLE.
  virtual QString GetTableOptions() const { return QString(""); }
  // Whether index names need only be unique within their table.
  virtual bool IsIndexNameLocal() const { return true; }
  virtual void InitFieldTypes() = 0;
  virtual void InitNoKeyFieldTypes() = 0;
  // Not owned. A SQL executor on a connection also binds the dialect's
  // escaping to that connection.
  virtual void SetSqlExecutor(TSqlExecutor* AExecutor);
  virtual int GetMaxTableNameLength() const { return 255; }
  // Also the limit of index and constraint names.
  virtual int GetMaxFieldNameLength() const { return 255; }
  // The last step of name cleaning.
  virtual QString NormalizeName(const QString& AName) const { return AName; }
  virtual bool SupportsAutoIncrement() const { return false; }
  virtual bool SupportsDefaultValue() const { return true; }
  virtual bool SupportsNotNull() const { return true; }
  virtual bool SupportsIndexes() const { return true; }

  // Borrowed; BuildSql adds the not-null marks of the key columns to those
  // it has. Every index but the key's own is built, UNIQUE ones on key
  // columns too.
  void SetTableInfo(TTableInfo* ATableInfo) { TableInfo = ATableInfo; }
  // Builds CreateTableSql and IndexSqlList from the definition.
  void BuildSql();
  // CreateTableSql + CR LF + each index statement followed by CR LF.
  QString GetSqlText() const;
  // BuildSql, then the table and, when it was created, its indexes.
  bool CreateTable();
  // BuildSql, then the table only; IndexSqlList stays for CreateIndexes.
  bool CreateTableWithoutIndexes();
  // Runs every statement of IndexSqlList in order.
  void CreateIndexes();
  QString NormalizeTableName(const QString& AName) const;
  QString NormalizeFieldName(const QString& AName) const;
  // "" when the name is acceptable, else the message naming the problem.
  QString CheckTableName(const QString& AName) const;
  QString CheckFieldName(const QString& AName) const;
  QString CheckIndexName(const QString& AName) const;

  QString CreateTableSql;
  TStringList IndexSqlList;
  TStringList DroppedNameChars;    // removed from names, not reported
  TStringList InvalidNameChars;    // removed from names and reported
  TStringList SeparatorNameChars;  // replaced by "_" and reported
  TStringList FullWidthNameChars;  // replaced by "_", not reported
  TTableInfo* TableInfo = nullptr;
  TFieldInfo FieldInfo;            // the column being written
  TSqlExecutor* SqlExecutor = nullptr;
  std::unique_ptr<TDBHelper> DBHelper;
  TStringList UniqueFieldNames;  // the column names as written by the last BuildSql
  QString DefaultFieldType;      // the type of a column that has none
  TStringList FieldTypes;        // the dialect's types, in drop-down order
  TStringList NoKeyFieldTypes;   // types that cannot be part of a primary key

 protected:
  // The part of construction that asks the dialect: its type lists and
  // helper, then the configured default type. Each dialect's constructor
  // calls it, since a base constructor cannot reach the dialect.
  void InitDialect();
  // The quoted form of the default value (single quotes escaped the
  // dialect's way, bound to the executor's connection when there is one).
  QString QuotedDefaultClause() const;

 private:
  bool Execute();
  bool RunSql(const QString& ASql);
  QString NormalizeNameTo(const QString& AName, int AMaxLength) const;
  QString CheckName(const QString& AName, const QString& AWhat, int AMaxLength) const;
  void MarkNotNullFields();
  bool InUniqueIndex(const QString& AColumn) const;
  void MakeUniqueFieldNames();
  void BuildIndexSql(const TStringList& AWrittenNames);
};

// Lends a definition to a creator for one build or run: afterwards, whether
// it succeeded or raised, the creator keeps no pointer to a definition that
// may be freed. The index statements built stay in the creator.
class TLentTableInfo {
 public:
  TLentTableInfo(TTableCreator& ACreator, TTableInfo& AInfo) : FCreator(ACreator) { FCreator.SetTableInfo(&AInfo); }
  ~TLentTableInfo() { FCreator.SetTableInfo(nullptr); }
  TLentTableInfo(const TLentTableInfo&) = delete;
  TLentTableInfo& operator=(const TLentTableInfo&) = delete;

 private:
  TTableCreator& FCreator;
};
