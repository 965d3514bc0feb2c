#include "dbaccess/dialect/DBUtil.h"

#include <QRegularExpression>

#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/SysUtils.h"

QString ProviderNameToDBType(const QString& text) {
  const QString lower = LowerCase(text);
  static const std::pair<const char*, const char*> kinds[] = {
      {"postgres", "Postgres"}, {"sql server", "MsSql"}, {"mysql", "Mysql"}, {"sqlite", "Sqlite"}, {"dbf", "DBF"}};
  for (const auto& [needle, dbType] : kinds)
    if (lower.contains(QLatin1String(needle))) return QLatin1String(dbType);
  return text;
}

QString DBKindOf(const QString& dbTypeOrProvider) {
  return LowerCase(ProviderNameToDBType(dbTypeOrProvider));
}

QString DBTypeToProviderName(const QString& dbType) {
  if (dbType == QLatin1String("MsSql")) return QStringLiteral("SQL Server");
  if (dbType == QLatin1String("Mysql")) return QStringLiteral("MySQL");
  if (dbType == QLatin1String("Postgres")) return QStringLiteral("PostgreSQL");
  if (dbType == QLatin1String("Sqlite")) return QStringLiteral("SQLite");
  return dbType;
}

QString ExpandDBTypeShortName(const QString& text) {
  if (text == QLatin1String("My")) return QStringLiteral("Mysql");
  if (text == QLatin1String("Ora")) return QStringLiteral("Oracle");
  if (text == QLatin1String("PG")) return QStringLiteral("Postgres");
  if (text == QLatin1String("Sql")) return QStringLiteral("MsSql");
  if (text == QLatin1String("Mdb")) return QStringLiteral("Access");
  return text;
}

QString GetDBClassName(const QString& dbTypeOrProvider, const QString& kind) {
  const QString dbType = ProviderNameToDBType(dbTypeOrProvider);
  return "U" + dbType + kind + ".T" + dbType + kind;
}

bool IsBlobFieldType(TFieldType type) {
  return type == ftVarBytes || type == ftBlob || type == ftGraphic || type == ftOraBlob;
}

bool IsClobFieldType(TFieldType type) {
  return type == ftMemo || type == ftFmtMemo || type == ftOraClob || type == ftWideMemo;
}

bool IsLobFieldType(TFieldType type) {
  return IsBlobFieldType(type) || IsClobFieldType(type);
}

bool IsDateTimeFieldType(TFieldType type) {
  return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp || type == ftTimeStampOffset;
}

bool IsNumericFieldType(TFieldType type) {
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftShortint:
      return true;
    default:
      return false;
  }
}

bool IsSizedVarcharType(const QString& typeText) {
  return typeText.contains(QLatin1String("varchar")) && typeText.contains('(') && typeText.contains(')');
}

QString LowerCaseTypeText(const QString& typeText) {
  QString text = typeText;
  bool quoted = false;
  for (QChar& c : text) {
    if (c == '\'') quoted = !quoted;  // a doubled quote inside a value turns twice
    else if (!quoted && c >= 'A' && c <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
  }
  return text;
}

bool IsNullText(const QString& value) {
  return value == QLatin1String("null") || value == QLatin1String("(null)");
}

bool IsCurrentTimeDefault(const QString& value) {
  QString text = LowerCase(value);
  text.remove(' ').remove('\t').remove('\r').remove('\n');
  while (text.size() >= 2 && text.startsWith('(') && text.endsWith(')')) text = text.mid(1, text.size() - 2);
  static const QRegularExpression currentTime(QStringLiteral(
      "^(now|current_timestamp|current_date|current_time|localtimestamp|localtime|sysdate|systimestamp|getdate|"
      "sysdatetime|curdate|curtime|utc_timestamp)(\\([0-9]*\\))?$"
      "|^(datetime|date|time)\\('now'(,'(localtime|utc)')?\\)$"
      "|^'now'$"));
  return currentTime.match(text).hasMatch();
}

QString FieldNameToParamName(const QString& fieldName) {
  QString name = fieldName;
  name.replace(' ', '_');
  for (const QChar c : QStringLiteral(".-:\"\\?|`~!@#$%^&*()[]<>")) name.replace(c, '_');
  name.replace('\'', '_');
  name.remove('\n');
  name.remove('\r');
  const qsizetype slash = name.indexOf('/');
  if (slash >= 0) name.truncate(slash);
  name = "p_" + name;
  if (name.size() > 28) name.truncate(28);
  return name + "_0";
}

QString GetConnectionKey(const TUniConnection& connection) {
  QString key;
  if (!connection.Username().isEmpty()) key += connection.Username() + "@";
  if (!connection.Server().isEmpty()) key += connection.Server() + ":";
  if (connection.Port() > 0) key += QString::number(connection.Port()) + ":";
  if (!connection.Database().isEmpty()) key += connection.Database();
  if (key.endsWith(':')) key.chop(1);
  return key;
}

void ReopenDBFConnection(TUniConnection& connection) {
  if (connection.ProviderName() != QLatin1String("DBF")) return;
  connection.Close();
  connection.Open();
}
