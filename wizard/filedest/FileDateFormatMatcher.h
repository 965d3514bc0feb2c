#pragma once
// The date-format matcher of a file destination: every field may take a
// date format, and the format proposed for a column is the one its sample
// shows, unless that is no format a text file can keep (nothing detected, a
// spreadsheet serial, or a bare year and month).

#include "transfer/options/DateFormatMatcher.h"

class TTableStruct;

class TFileDateFormatMatcher : public TDateFormatMatcher {
 public:
  // The structure is borrowed.
  explicit TFileDateFormatMatcher(TTableStruct* AStruct) : FStruct(AStruct) {}

  // The structure's date parser.
  TDateFormatParser* DateFormatParser() const override;
  // The translated format the column's sample shows, or "".
  QString DetectFormat(int AColumn, const QList<QStringList>& ASampleRows) override;
  bool CanDetect() const override { return true; }
  bool IsDateField(const QString& /*AFieldName*/) const override { return true; }

 private:
  TTableStruct* FStruct;
};
