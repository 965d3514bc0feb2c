#include "dbaccess/dialect/DBHelper.h"

#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

QString TDBHelper::QuoteName(const QString& name) const {
  return name;
}

QString TDBHelper::EscapeString(const QString& text) const {
  return QString(text).replace('\'', QLatin1String("''"));
}

QString TDBHelper::GetParamText(const QString& paramName, const QString&) const {
  return ":" + paramName;
}

QString TDBHelper::GetLobParamText(const QString& paramName, const QString&) const {
  return ":" + paramName;
}

QString TDBHelper::GetStringToDateFunction(TFieldType) const {
  if (SupportsStringToDateFunction())
    throw Exception("Class: " + ClassNameOf(typeid(*this)) + " Should implement GetStringToDateFunction");
  return QString("");
}

QString TDBHelper::GetLimitSql(const QString& sql, int) const {
  return sql;
}

bool TDBHelper::CanCountRecords(TUniConnection*, const QString&) const {
  return true;
}

void TDBHelper::AdjustColumnTypes(TStringList&) const {}

QString TDBHelper::GetQualifiedName(const QString& schema, const QString& table) const {
  QString name = QuoteName(Trim(table));
  if (!Trim(schema).isEmpty()) name = QuoteName(Trim(schema)) + "." + name;
  return name;
}

QString TDBHelper::QuoteNameList(const QStringList& names) const {
  QStringList quoted;
  quoted.reserve(names.size());
  for (const QString& name : names) quoted.append(QuoteName(name));
  return quoted.join(',');
}

TWriteWarningEffect TDBHelper::GetWarningEffect(const QString&, int) const {
  return TWriteWarningEffect::ValueChanged;
}

QStringList TDBHelper::GetFailedRowSql(int) const {
  return QStringList();
}

bool TDBHelper::IsTransactionRolledBackError(int) const {
  return false;
}

bool TDBHelper::IsDuplicateKeyError(int) const {
  return false;
}

QString TDBHelper::GetInsertLeavingOutSql(const QString&) const {
  return QString();
}

QString TDBHelper::GetUpdateOnDuplicateKeySql(const QString&, const QStringList&) const {
  return QString();
}

bool TDBHelper::IsRowLeftOutWarning(int) const {
  return false;
}

int TDBHelper::GetSkippedDuplicates(const QString&) const {
  return 0;
}

int TDBHelper::GetInsertRecords(const QString&) const {
  return -1;
}

QStringList TDBHelper::GetConditionsSql() const {
  return QStringList();
}

QString TDBHelper::GetRowDigestSql(const QStringList&) const {
  return QString();
}
