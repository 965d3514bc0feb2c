#include "dbaccess/sqlite/SqliteDBHelper.h"

#include "dbaccess/dialect/QuotedName.h"

QString TSqliteDBHelper::QuoteName(const QString& name) const {
  // Brackets have no escape: an inside without "]" is the only proper one.
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']' && !name.mid(1, name.size() - 2).contains(']'))
    return name;
  if (IsQuotedName(name, '"', '"')) return name;
  if (name.contains(']')) return QuotedName(name, '"', '"');
  return "[" + name + "]";
}

QString TSqliteDBHelper::GetUpsertSql(const QString& schema, const QString& table, const QString&,
                                      const QStringList& fieldNames, const QStringList& valueExprs) const {
  QStringList columns, values;
  for (qsizetype i = 0; i < fieldNames.size(); ++i) {
    columns.append(QuoteName(fieldNames.at(i)));
    values.append(valueExprs.value(i));
  }
  return "INSERT OR REPLACE INTO " + GetQualifiedName(schema, table) + " (" + columns.join(',') + ")\r\nVALUES (" +
         values.join(',') + ")";
}

QString TSqliteDBHelper::GetLimitSql(const QString& sql, int count) const {
  return sql + " limit " + QString::number(count);
}
