#pragma once
// The date-format matcher of a table destination: a field is a date field
// when its type in the destination table's structure is a date or time
// type, and formats come from the structure's date parser (that of the
// destination's database kind).

#include "transfer/options/DateFormatMatcher.h"

class TTableStruct;

class TTableDateFormatMatcher : public TDateFormatMatcher {
 public:
  // The structure is borrowed.
  explicit TTableDateFormatMatcher(TTableStruct* AStruct) : FStruct(AStruct) {}

  TDateFormatParser* DateFormatParser() const override;
  bool CanDetect() const override { return true; }
  // False for a field the structure does not know (yet): a session's fields
  // are read before the structure is filled from the live table.
  bool IsDateField(const QString& AFieldName) const override;

 private:
  TTableStruct* FStruct;
};
