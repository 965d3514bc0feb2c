#include "dbaccess/mysql/MysqlDBHelper.h"

#include <QRegularExpression>


#include "dbaccess/dialect/QuotedName.h"
#include "foundation/StringUtil.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/SysUtils.h"

namespace {

// The size of a "varchar(n)" type text; 0 when it has none that reads.
int VarcharSize(const QString& lowerType) {
  return StrToIntDef(Trim(TextBetween(lowerType, QStringLiteral("varchar("), QStringLiteral(")"))), 0);
}

}  // namespace

QString TMysqlDBHelper::QuoteName(const QString& name) const {
  if (IsQuotedName(name, '`', '`')) return name;
  return QuotedName(name, '`', '`');
}

QString TMysqlDBHelper::EscapeString(const QString& text) const {
  if (Connection() && Connection()->Connected()) return Connection()->EscapeString(text);
  QString escaped = text;
  escaped.replace('\\', QLatin1String("\\\\"));
  escaped.replace('\'', QLatin1String("\\'"));
  return escaped;
}

QString TMysqlDBHelper::GetUpsertSql(const QString& schema, const QString& table, const QString& keyField,
                                     const QStringList& fieldNames, const QStringList& valueExprs) const {
  QStringList columns, values, updates;
  for (qsizetype i = 0; i < fieldNames.size(); ++i) {
    const QString& field = fieldNames.at(i);
    columns.append(QuoteName(field));
    values.append(valueExprs.value(i));
    if (!SameText(field, keyField)) updates.append(QuoteName(field) + "=" + valueExprs.value(i));
  }
  if (updates.isEmpty()) updates.append(QuoteName(keyField) + "=" + QuoteName(keyField));
  return "INSERT INTO " + GetQualifiedName(schema, table) + " (" + columns.join(',') + ")\r\nVALUES (" +
         values.join(',') + ")\r\nON DUPLICATE KEY UPDATE " + updates.join(',');
}

QString TMysqlDBHelper::GetStringToDateFunction(TFieldType) const {
  return QStringLiteral("str_to_date");
}

QString TMysqlDBHelper::GetLimitSql(const QString& sql, int count) const {
  return sql + " limit " + QString::number(count);
}

bool TMysqlDBHelper::CanCountRecords(TUniConnection*, const QString& sql) const {
  return CountOccurrences(QStringLiteral("select"), LowerCase(sql)) <= 1;
}

void TMysqlDBHelper::AdjustColumnTypes(TStringList& types) const {
  int total = 0;
  for (int i = 0; i < types.Count(); ++i) {
    const QString type = LowerCase(types.ValueFromIndex(i));
    if (type.contains(QLatin1String("varchar"))) total += VarcharSize(type);
  }
  if (total <= 20000) return;
  for (int i = 0; i < types.Count(); ++i) {
    const QString type = LowerCase(types.ValueFromIndex(i));
    if (type.contains(QLatin1String("varchar")) && VarcharSize(type) > 250)
      types.SetStrings(i, types.Names(i) + "=text");
  }
}

QString TMysqlDBHelper::GetExactTextCollation() const {
  const bool mariadb = Connection() && Connection()->Connected() &&
                       Connection()->ServerVersion().contains(QLatin1String("MariaDB"), Qt::CaseInsensitive);
  return mariadb ? QStringLiteral("utf8mb4_nopad_bin") : QStringLiteral("utf8mb4_bin");
}

QString TMysqlDBHelper::GetUpdateOnDuplicateKeySql(const QString& keyField, const QStringList& fieldNames) const {
  QStringList updates;
  for (const QString& field : fieldNames)
    if (!SameText(field, keyField)) updates.append(QuoteName(field) + "=values(" + QuoteName(field) + ")");
  // A row of key fields only still names an update, one that changes nothing.
  if (updates.isEmpty()) updates.append(QuoteName(keyField) + "=" + QuoteName(keyField));
  return " on duplicate key update " + updates.join(',');
}

QString TMysqlDBHelper::GetInsertLeavingOutSql(const QString& insertSql) const {
  static const QRegularExpression insertInto(QStringLiteral("^\\s*insert\\s+into\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = insertInto.match(insertSql);
  if (!match.hasMatch()) return QString();
  return "insert ignore into" + insertSql.mid(match.capturedEnd());
}

bool TMysqlDBHelper::IsRowLeftOutWarning(int code) const {
  switch (code) {
    case 1216:  // a foreign key's parent row missing
    case 1452:
    case 1526:  // no partition for the row
    case 3819:  // a CHECK constraint (MySQL)
    case 4025:  // a CHECK constraint (MariaDB)
      return true;
    default:
      return IsDuplicateKeyError(code);
  }
}

namespace {

// The number at AIndex (from 0) in the server's line about a statement.
int InfoNumber(const QString& AInfo, int AIndex) {
  static const QRegularExpression number(QStringLiteral("\\d+"));
  QRegularExpressionMatchIterator numbers = number.globalMatch(AInfo);
  for (int i = 0; numbers.hasNext(); ++i) {
    const QRegularExpressionMatch match = numbers.next();
    if (i == AIndex) return match.captured().toInt();
  }
  return -1;
}

}  // namespace

int TMysqlDBHelper::GetSkippedDuplicates(const QString& info) const {
  return std::max(0, InfoNumber(info, 1));
}

int TMysqlDBHelper::GetInsertRecords(const QString& info) const {
  return InfoNumber(info, 0);
}

QStringList TMysqlDBHelper::GetConditionsSql() const {
  // GET DIAGNOSTICS reads the conditions of the statement before it; the
  // declarations before it leave them as they are.
  return {QStringLiteral("begin not atomic declare n int default 0; declare i int default 1; "
                         "declare r int default 0; declare e int default 0; declare m varchar(512) default ''; "
                         "set @tandrel_conditions = ''; get diagnostics n = number; while i <= n do "
                         "get diagnostics condition i r = row_number, e = mysql_errno, m = message_text; "
                         "set @tandrel_conditions = concat(@tandrel_conditions, e, ' ', ifnull(r, 0), ' ', "
                         "char_length(m), ':', m); set i = i + 1; end while; end"),
          QStringLiteral("select @tandrel_conditions")};
}

bool TMysqlDBHelper::IsDuplicateKeyError(int code) const {
  return code == 1022 || code == 1062 || code == 1586;
}

TWriteWarningEffect TMysqlDBHelper::GetWarningEffect(const QString&, int code) const {
  if (IsDuplicateKeyError(code)) return TWriteWarningEffect::None;
  switch (code) {
    case 1051:
    case 1287:
    case 1592:
    case 4094:
      return TWriteWarningEffect::None;
    default:
      return TWriteWarningEffect::ValueChanged;
  }
}

QStringList TMysqlDBHelper::GetFailedRowSql(int code) const {
  // GET DIAGNOSTICS reads the conditions of the statement before it and
  // leaves them as they are, so the second reads the last of them (a
  // trigger's refusal ends in the trace that names its row). Plain
  // statements, not a compound one: the server compiles a block each time
  // it runs. Where there is no condition, the second fails, which names no
  // row.
  return {QStringLiteral("get diagnostics @tandrel_conditions = number"),
          QStringLiteral("get diagnostics condition @tandrel_conditions @tandrel_failed_row = row_number, "
                         "@tandrel_failed_errno = mysql_errno, @tandrel_failed_trace = message_text"),
          QString("select if(@tandrel_failed_errno in (%1, 4094), @tandrel_failed_row, 0), "
                  "if(@tandrel_failed_errno = 4094, @tandrel_failed_trace, '')")
              .arg(code)};
}

bool TMysqlDBHelper::IsTransactionRolledBackError(int code) const {
  return code == 1213 || code == 1205;
}

namespace {

TDBHelper::TSessionSetting SessionVariable(const QString& AName, const QString& AValue) {
  const QString saved = "@tandrel_" + AName;
  return {"set " + saved + " = @@session." + AName + ", session " + AName + " = " + AValue,
          "set session " + AName + " = " + saved};
}

}  // namespace

TDBHelper::TSessionSetting TMysqlDBHelper::ForeignKeyChecksOffSetting() const {
  return SessionVariable(QStringLiteral("foreign_key_checks"), QStringLiteral("0"));
}

TDBHelper::TSessionSetting TMysqlDBHelper::TableLockWaitSetting(int ASeconds) const {
  return SessionVariable(QStringLiteral("lock_wait_timeout"), QString::number(ASeconds));
}

TDBHelper::TSessionSetting TMysqlDBHelper::RefuseChangedValuesSetting() const {
  // What the session had before the first Set is kept until Back, so a
  // Set again (for the next item) keeps it; a session opened anew keeps
  // its own.
  return {QStringLiteral("set @tandrel_sql_mode = ifnull(@tandrel_sql_mode, @@session.sql_mode), "
                         "@tandrel_max_error_count = ifnull(@tandrel_max_error_count, @@session.max_error_count), "
                         "session sql_mode = concat_ws(',', nullif(@@session.sql_mode, ''), 'STRICT_TRANS_TABLES', "
                         "'NO_AUTO_VALUE_ON_ZERO'), session max_error_count = 65535"),
          // The saved count comes back as a text, which the variable refuses.
          QStringLiteral("set session sql_mode = @tandrel_sql_mode, session max_error_count = "
                         "cast(@tandrel_max_error_count as unsigned), @tandrel_sql_mode = null, "
                         "@tandrel_max_error_count = null")};
}

QString TMysqlDBHelper::GetRowDigestSql(const QStringList& AColumns) const {
  QStringList quoted;
  for (const QString& column : AColumns) quoted.append("quote(" + column + ")");
  return "md5(concat_ws(',', " + quoted.join(", ") + "))";
}
