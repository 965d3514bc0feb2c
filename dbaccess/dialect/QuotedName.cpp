#include "dbaccess/dialect/QuotedName.h"

bool IsQuotedName(const QString& name, QChar open, QChar close) {
  if (name.size() < 2 || name.front() != open || name.back() != close) return false;
  const qsizetype end = name.size() - 1;
  for (qsizetype i = 1; i < end; ++i) {
    if (name.at(i) != close) continue;
    if (i + 1 >= end || name.at(i + 1) != close) return false;
    ++i;
  }
  return true;
}

QString QuotedName(const QString& name, QChar open, QChar close) {
  QString doubled = name;
  doubled.replace(close, QString(2, close));
  return open + doubled + close;
}
