#include "platform/db/sqlite/SqliteTypes.h"

#include <sqlite3.h>

#include <QStringList>

namespace {

// The numbers between the parentheses of "name(a, b)".
QStringList TypeParams(const QString& type) {
  const qsizetype open = type.indexOf('(');
  const qsizetype close = type.indexOf(')', open + 1);
  if (open < 0 || close < 0) return {};
  QStringList params = type.mid(open + 1, close - open - 1).split(',');
  for (QString& param : params) param = param.trimmed();
  return params;
}

}  // namespace

TSqliteColumnType SqliteDeclaredFieldType(const QString& declaredType, bool unicode) {
  TSqliteColumnType result;
  const QString type = declaredType.trimmed().toUpper();
  if (type.isEmpty()) return result;
  const qsizetype open = type.indexOf('(');
  const QString base = (open < 0 ? type : type.left(open)).simplified();
  const QStringList params = TypeParams(type);
  const auto text = [&](TFieldType narrow, TFieldType wide) {
    result.DataType = unicode ? wide : narrow;
    if (!params.isEmpty()) result.Size = params.first().toInt();
  };

  if (base == QLatin1String("BOOLEAN") || base == QLatin1String("BOOL") || base == QLatin1String("BIT")) {
    result.DataType = ftBoolean;
  } else if (type.contains(QLatin1String("INT"))) {
    if (base == QLatin1String("BIGINT") || base == QLatin1String("INT8") || base == QLatin1String("UNSIGNED BIG INT"))
      result.DataType = ftLargeint;
    else if (base == QLatin1String("SMALLINT") || base == QLatin1String("INT2") || base == QLatin1String("TINYINT"))
      result.DataType = ftSmallint;
    else
      result.DataType = ftInteger;
  } else if (type.contains(QLatin1String("TEXT")) || type.contains(QLatin1String("CLOB"))) {
    text(ftMemo, ftWideMemo);
  } else if (type.contains(QLatin1String("CHAR"))) {
    const bool fixed = base == QLatin1String("CHAR") || base == QLatin1String("NCHAR") ||
                       base == QLatin1String("CHARACTER") || base == QLatin1String("NATIVE CHARACTER");
    if (fixed) text(ftFixedChar, ftFixedWideChar);
    else text(ftString, ftWideString);
  } else if (type.contains(QLatin1String("BLOB")) || type.contains(QLatin1String("BINARY"))) {
    result.DataType = ftBlob;
  } else if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
             type.contains(QLatin1String("DOUB"))) {
    result.DataType = ftFloat;
  } else if (base == QLatin1String("DATE")) {
    result.DataType = ftDate;
  } else if (base == QLatin1String("TIME")) {
    result.DataType = ftTime;
  } else if (base.startsWith(QLatin1String("DATETIME")) || base.startsWith(QLatin1String("TIMESTAMP"))) {
    result.DataType = ftDateTime;
  } else if (base.contains(QLatin1String("NUMERIC")) || base.contains(QLatin1String("DECIMAL")) ||
             base.contains(QLatin1String("MONEY")) || base.contains(QLatin1String("CURRENCY"))) {
    // A double holds 15 significant digits; wider decimals travel as text.
    const int precision = params.isEmpty() ? 0 : params.first().toInt();
    result.DataType = precision > 15 ? ftFMTBcd : ftFloat;
  } else {
    text(ftMemo, ftWideMemo);
  }
  return result;
}

TFieldType SqliteValueFieldType(int storageClass, bool unicode) {
  switch (storageClass) {
    case SQLITE_INTEGER: return ftLargeint;
    case SQLITE_FLOAT: return ftFloat;
    case SQLITE_BLOB: return ftBlob;
    default: return unicode ? ftWideString : ftString;
  }
}
