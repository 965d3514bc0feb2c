#include "dbaccess/mysql/MysqlTableCreator.h"

#include <QRegularExpression>

#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/mysql/MysqlDBHelper.h"
#include "platform/runtime/SysUtils.h"

namespace {

// Only digits (with a sign) go into the statement unquoted.
bool IsWholeNumber(const QString& text) {
  static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
  return wholeNumber.match(text).hasMatch();
}

}  // namespace

TMysqlTableCreator::TMysqlTableCreator() {
  InitDialect();
}

std::unique_ptr<TDBHelper> TMysqlTableCreator::CreateDBHelper() const {
  return std::make_unique<TMysqlDBHelper>();
}

QString TMysqlTableCreator::GetDefaultClause() const {
  const QString& type = FieldInfo.DataType;
  // A date column keeps a literal default; only a current-time default
  // becomes the server's clock.
  const bool currentTime = IsCurrentTimeDefault(FieldInfo.DefaultValue);
  if (type == QLatin1String("timestamp") && currentTime) return QStringLiteral(" DEFAULT CURRENT_TIMESTAMP ");
  if ((type == QLatin1String("date") || type == QLatin1String("datetime")) && currentTime)
    return QStringLiteral(" DEFAULT NOW() ");
  if ((type == QLatin1String("boolean") || type == QLatin1String("bit")) && IsWholeNumber(FieldInfo.DefaultValue))
    return " DEFAULT " + FieldInfo.DefaultValue + " ";
  return QuotedDefaultClause();
}

QString TMysqlTableCreator::GetFieldType(const QString& AType) const {
  if (!FieldInfo.PrimaryKey && !FieldInfo.InUniqueIndex) return AType;
  static const QRegularExpression text(QStringLiteral("^\\s*(var)?char\\s*\\([^)]*\\)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
  const QString collation = DBHelper->GetExactTextCollation();
  if (!text.match(AType).hasMatch() || collation.isEmpty()) return AType;
  return AType + " collate " + collation;
}

QString TMysqlTableCreator::GetAutoIncrementClause() const {
  return QStringLiteral(" AUTO_INCREMENT");
}

QString TMysqlTableCreator::GetTableOptions() const {
  // utf8 (three bytes) would lose every four-byte character.
  return QStringLiteral(" default charset utf8mb4 COLLATE utf8mb4_general_ci");
}

void TMysqlTableCreator::InitFieldTypes() {
  for (const char* type :
       {"bigint", "binary(50)", "bit", "blob", "bool", "boolean", "char(255)", "date", "datetime", "decimal(18, 2)",
        "double", "enum", "float", "int", "longblob", "longtext", "mediumblob", "mediumint", "mediumtext",
        "numeric(18, 2)", "real", "set", "smallint", "text", "time", "timestamp", "tinyblob", "tinyint", "tinytext",
        "varbinary(50)", "varchar(255)", "year"})
    FieldTypes.Add(QString::fromLatin1(type));
  DefaultFieldType = QStringLiteral("varchar(255)");
}

void TMysqlTableCreator::InitNoKeyFieldTypes() {
  for (const char* type : {"binary", "blob", "tinyblob", "mediumblob", "longblob", "text", "tinytext", "mediumtext",
                           "longtext", "varbinary"})
    NoKeyFieldTypes.Add(QString::fromLatin1(type));
}

QString TMysqlTableCreator::NormalizeName(const QString& AName) const {
  return LowerCase(AName);
}
