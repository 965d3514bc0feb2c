#include "wizard/dest/TableDateFormatMatcher.h"

#include "dbaccess/dialect/DBUtil.h"
#include "transfer/write/TableStruct.h"

TDateFormatParser* TTableDateFormatMatcher::DateFormatParser() const {
  return &FStruct->DateParser();
}

bool TTableDateFormatMatcher::IsDateField(const QString& AFieldName) const {
  // A field the structure does not know yet is no date field.
  TFieldType type;
  return FStruct->FieldTypes.TryGetValue(AFieldName, type) && IsDateTimeFieldType(type);
}
