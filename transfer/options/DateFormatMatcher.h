#pragma once
// Decides whether a destination field takes a date format and proposes one
// from the source sample. The base knows no date fields; destinations derive
// their own.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/runtime/Object.h"

class TDateFormatParser;

class TDateFormatMatcher : public TObject {
 public:
  virtual TDateFormatParser* DateFormatParser() const { return Parser; }
  virtual QString DetectFormat(int AColumn, const QList<QStringList>& ASampleRows);
  virtual bool CanDetect() const { return false; }
  virtual bool IsDateField(const QString& /*AFieldName*/) const { return false; }

  // The proposed format of a date field from its sample column; empty when
  // the matcher cannot detect, the field is no date field or there is no
  // parser.
  QString MatchDateFormat(const QString& AFieldName, int AColumn, const QList<QStringList>& ASampleRows);
  // The formats the parser offers; empty without a parser.
  QStringList DateFormatList() const;

  // Not owned.
  TDateFormatParser* Parser = nullptr;
};
