#pragma once
// The SQLite dialect: names in brackets, INSERT OR REPLACE, LIMIT, no
// string-to-date function.

#include "dbaccess/dialect/DBHelper.h"

class TSqliteDBHelper : public TDBHelper {
 public:
  // "[name]". SQLite cannot write "]" inside brackets, so a name holding one
  // is written "name" in double quotes, each '"' doubled. A name already in
  // either form passes unchanged.
  QString QuoteName(const QString& name) const override;
  QString GetUpsertSql(const QString& schema, const QString& table, const QString& keyField,
                       const QStringList& fieldNames, const QStringList& valueExprs) const override;
  bool SupportsStringToDateFunction() const override { return false; }
  QString GetLimitSql(const QString& sql, int count) const override;
};
