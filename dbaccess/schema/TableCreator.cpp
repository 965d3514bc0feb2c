#include "dbaccess/schema/TableCreator.h"


#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/dialect/SqlExecutor.h"
#include "dbaccess/dialect/UniSqlExecutor.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/settings/DBImportSettings.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

}  // namespace

TTableCreator::TTableCreator()
    : DroppedNameChars(QStringList{"\"", "[", "]"}),
      InvalidNameChars(QStringList{"(", ")", "'", "#", "$"}),
      SeparatorNameChars(QStringList{" ", "\t", "|", "/", ".", ",", ";", ":", "-", "+", "<br/>", "<br>"}),
      FullWidthNameChars(QStringList{QString(QChar(0xFF08)), QString(QChar(0xFF09))}) {}

TTableCreator::~TTableCreator() = default;

void TTableCreator::InitDialect() {
  InitFieldTypes();
  InitNoKeyFieldTypes();
  DBHelper = CreateDBHelper();
  // The configured type becomes the default without joining FieldTypes.
  if (!TDBImportSettings::DefaultFieldType().isEmpty()) DefaultFieldType = TDBImportSettings::DefaultFieldType();
}

QString TTableCreator::GetQualifiedTableName() const {
  return DBHelper->GetQualifiedName(TableInfo->Schema, TableInfo->TableName);
}

void TTableCreator::SetSqlExecutor(TSqlExecutor* AExecutor) {
  SqlExecutor = AExecutor;
}

QString TTableCreator::QuotedDefaultClause() const {
  return " DEFAULT '" + DBHelper->EscapeString(FieldInfo.DefaultValue) + "' ";
}

// Name cleaning and checks.

QString TTableCreator::NormalizeNameTo(const QString& AName, int AMaxLength) const {
  QString name = Trim(AName);
  for (const QString& dropped : DroppedNameChars.Items()) name.remove(dropped);
  for (const QString& invalid : InvalidNameChars.Items()) name.remove(invalid);
  for (const QString& separator : SeparatorNameChars.Items()) name.replace(separator, QLatin1String("_"));
  for (const QString& fullWidth : FullWidthNameChars.Items()) name.replace(fullWidth, QLatin1String("_"));
  if (name.size() > AMaxLength) name.truncate(AMaxLength);
  return NormalizeName(name);
}

QString TTableCreator::NormalizeTableName(const QString& AName) const {
  return NormalizeNameTo(AName, GetMaxTableNameLength());
}

QString TTableCreator::NormalizeFieldName(const QString& AName) const {
  return NormalizeNameTo(AName, GetMaxFieldNameLength());
}

QString TTableCreator::CheckName(const QString& AName, const QString& AWhat, int AMaxLength) const {
  if (AName.size() > AMaxLength) return AWhat + " length can not > " + QString::number(AMaxLength) + ".";
  QString found;
  for (const TStringList* chars : {&InvalidNameChars, &SeparatorNameChars})
    for (const QString& c : chars->Items())
      if (AName.contains(c)) found += c + " ";
  if (found.isEmpty()) return QString("");
  return AWhat + " can not contain char \" " + found + " \".";
}

QString TTableCreator::CheckTableName(const QString& AName) const {
  return CheckName(AName, QStringLiteral("Table Name"), GetMaxTableNameLength());
}

QString TTableCreator::CheckFieldName(const QString& AName) const {
  return CheckName(AName, QStringLiteral("Field Name"), GetMaxFieldNameLength());
}

QString TTableCreator::CheckIndexName(const QString& AName) const {
  return CheckName(AName, QStringLiteral("Index Name"), GetMaxFieldNameLength());
}

// Statements.

void TTableCreator::MarkNotNullFields() {
  // The columns the definition marks keep their mark: a box the dialog
  // shows, or a source table's own constraint, which its rows satisfy. Key
  // columns are NOT NULL by the key itself; a UNIQUE column is not, for a
  // unique index takes any number of NULLs.
  TTableInfo& info = *TableInfo;
  for (const QString& name : info.FieldNames.Items())
    if (ReadFlag(info.PrimaryKeyFields, name)) info.NotNullFields.SetValue(name, FlagText(true));
}

bool TTableCreator::InUniqueIndex(const QString& AColumn) const {
  const TTableInfo& info = *TableInfo;
  for (int i = 0; i < info.IndexFields.Count(); ++i)
    if (info.IndexTypes.Values(info.IndexFields.Names(i)) == IndexTypeUnique &&
        IndexOfText(info.IndexFields.ValueFromIndex(i).split(','), AColumn) >= 0)
      return true;
  return false;
}

void TTableCreator::MakeUniqueFieldNames() {
  const int limit = GetMaxFieldNameLength();
  UniqueFieldNames.Clear();
  for (const QString& fieldName : TableInfo->FieldNames.Items()) {
    QString name = fieldName.left(limit);
    if (UniqueFieldNames.IndexOf(name) >= 0) {
      if (name.size() == limit) name.truncate(limit - 2);
      int n = 2;
      while (UniqueFieldNames.IndexOf(name + "_" + QString::number(n)) >= 0) ++n;
      name += "_" + QString::number(n);
    }
    UniqueFieldNames.Add(name);
  }
}

void TTableCreator::BuildSql() {
  if (TableInfo == nullptr) throw Exception(QStringLiteral("TTableCreator.BuildSql: no table definition"));
  TTableInfo& info = *TableInfo;
  // Defaults are escaped under the rules of the connection they will run on.
  if (auto* uniExecutor = dynamic_cast<TUniSqlExecutor*>(SqlExecutor)) DBHelper->SetConnection(uniExecutor->Connection);

  MarkNotNullFields();
  MakeUniqueFieldNames();
  CreateTableSql = "create table " + GetQualifiedTableName() + " (" + CRLF;
  QString keyList;
  bool keyDeclaredOnColumn = false;
  for (int i = 0; i < UniqueFieldNames.Count(); ++i) {
    // A renamed column keeps the attributes of the name the definition knows.
    const QString& definedName = info.FieldNames.Strings(i);
    FieldInfo.FieldName = UniqueFieldNames.Strings(i);
    FieldInfo.DataType = info.FieldTypes.Values(definedName);
    if (FieldInfo.DataType.isEmpty()) FieldInfo.DataType = DefaultFieldType;
    FieldInfo.NotNull = ReadFlag(info.NotNullFields, definedName);
    FieldInfo.PrimaryKey = ReadFlag(info.PrimaryKeyFields, definedName);
    FieldInfo.AutoIncrement = ReadFlag(info.AutoIncrementFields, definedName);
    FieldInfo.DefaultValue = Trim(info.DefaultValues.Values(definedName));
    FieldInfo.InUniqueIndex = InUniqueIndex(definedName);

    const QString quotedName = DBHelper->QuoteName(FieldInfo.FieldName);
    CreateTableSql += quotedName + " " + GetFieldType(FieldInfo.DataType);
    if (!FieldInfo.DefaultValue.isEmpty()) CreateTableSql += GetDefaultClause();
    if (FieldInfo.NotNull) CreateTableSql += QLatin1String(" not null ");
    if (FieldInfo.AutoIncrement) {
      const QString clause = GetAutoIncrementClause();
      CreateTableSql += clause;
      // A dialect whose auto-increment clause makes the column the key
      // (SQLite) allows no second key declaration.
      if (UpperCase(clause).contains(QLatin1String("PRIMARY KEY"))) keyDeclaredOnColumn = true;
    }
    CreateTableSql += "," + CRLF;
    if (FieldInfo.PrimaryKey) keyList += quotedName + ",";
  }
  if (!keyList.isEmpty() && !keyDeclaredOnColumn) {
    keyList.chop(1);
    QString constraintName = "pk_" + info.TableName;
    constraintName.remove(' ').replace('-', '_');
    constraintName.truncate(GetMaxFieldNameLength());
    CreateTableSql += "CONSTRAINT " + DBHelper->QuoteName(constraintName) + " PRIMARY KEY(" + keyList + ")";
  } else {
    CreateTableSql = Trim(CreateTableSql);
    if (CreateTableSql.endsWith(',')) CreateTableSql.chop(1);
  }
  CreateTableSql += CRLF + ")" + GetTableOptions();
  BuildIndexSql(UniqueFieldNames);
}

void TTableCreator::BuildIndexSql(const TStringList& AWrittenNames) {
  const TTableInfo& info = *TableInfo;
  IndexSqlList.Clear();
  QStringList keyColumns;
  for (const QString& column : info.FieldNames.Items())
    if (ReadFlag(info.PrimaryKeyFields, column)) keyColumns.append(column);
  keyColumns.sort(Qt::CaseInsensitive);
  TStringList usedNames;
  for (int i = 0; i < info.IndexFields.Count(); ++i) {
    const QString index = info.IndexFields.Names(i);
    const QStringList columns = info.IndexFields.ValueFromIndex(i).split(',');
    // The key's own index (one on the key's columns) is the primary key;
    // any other index stays, a UNIQUE one on part of the key too.
    QStringList sorted = columns;
    sorted.sort(Qt::CaseInsensitive);
    if (!keyColumns.isEmpty() && sorted == keyColumns) continue;

    QString name = index;
    if (!IsIndexNameLocal() && !name.endsWith(info.TableName, Qt::CaseInsensitive)) name += "_" + info.TableName;
    name.remove(' ');
    name.truncate(GetMaxFieldNameLength());
    name.replace('.', '_');
    if (name.size() > 3 && usedNames.IndexOf(name) >= 0) {
      // Numbered, not drawn by chance: the same definition makes the same
      // table every time, on every machine.
      const QString stem = name.left(name.size() - 3);
      for (int n = 2; usedNames.IndexOf(name) >= 0; ++n) {
        const QString suffix = "_" + QString::number(n);
        name = stem.left(stem.size() + 3 - suffix.size()) + suffix;
      }
    }
    usedNames.Add(name);

    QStringList quotedColumns;
    for (const QString& column : columns) {
      const int defined = info.FieldNames.IndexOf(column);
      quotedColumns.append(DBHelper->QuoteName(defined >= 0 ? AWrittenNames.Strings(defined) : column));
    }
    IndexSqlList.Add(QStringLiteral("create ") +
                     (info.IndexTypes.Values(index) == IndexTypeUnique ? QStringLiteral("unique ") : QString()) +
                     "index " + DBHelper->QuoteName(name) + " on " + GetQualifiedTableName() + " (" +
                     quotedColumns.join(',') + ")");
  }
}

QString TTableCreator::GetSqlText() const {
  QString text = CreateTableSql + CRLF;
  for (const QString& sql : IndexSqlList.Items()) text += sql + CRLF;
  return text;
}

bool TTableCreator::RunSql(const QString& ASql) {
  if (SqlExecutor == nullptr) throw Exception(QStringLiteral("TTableCreator: no SQL executor to run ") + ASql);
  return SqlExecutor->Execute(ASql);
}

bool TTableCreator::Execute() {
  BeforeExecute();
  const bool created = RunSql(CreateTableSql);
  if (created)
    for (const QString& sql : IndexSqlList.Items()) RunSql(sql);
  AfterExecute();
  return created;
}

bool TTableCreator::CreateTable() {
  BuildSql();
  return Execute();
}

bool TTableCreator::CreateTableWithoutIndexes() {
  BuildSql();
  BeforeExecute();
  const bool created = RunSql(CreateTableSql);
  AfterExecute();
  return created;
}

void TTableCreator::CreateIndexes() {
  for (const QString& sql : IndexSqlList.Items()) RunSql(sql);
}
