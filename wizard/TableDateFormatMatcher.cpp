/*
 * Answers date questions for a table from its structure: which parser to use and whether a field
 * holds dates.
 */
#include "wizard/TableDateFormatMatcher.h"

#include "dbaccess/DBUtil.h"
#include "transfer/TableStruct.h"

TDateFormatParser* TTableDateFormatMatcher::DateFormatParser() const {
  return &FStruct->DateParser();
}

bool TTableDateFormatMatcher::IsDateField(const QString& AFieldName) const {
  TFieldType type;
  // A field name missing from FieldTypes counts as no date, and IsDateTimeField is not asked about
  // it.
  if (!FStruct->FieldTypes.TryGetValue(AFieldName, type)) return false;
  return FStruct->IsDateTimeField(AFieldName);
}
