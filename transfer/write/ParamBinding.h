#pragma once
// How the executors that bind parameters give a parameter the value the SQL
// creator's judge made of a row's value (TSqlCreator::ReadLiteral), so that
// a bound value is the one a literal would carry: a NULL of the field's
// type, an integer, a double, a decimal as its digits, a text (as a memo for
// a large-object text field, as a wide text on a Unicode connection), bytes,
// or the dialect's word as text. The batches that bind values by their
// markers' places append them to a TBoundValues instead.

#include "platform/db/engine/FieldType.h"
#include "transfer/write/SqlLiteral.h"

class TBoundValues;
class TUniParam;

namespace ParamBinding {

void BindLiteral(TUniParam& AParam, const TSqlLiteral& ALiteral, TFieldType AType, bool AUnicode);
// Appends the literal's value to AValues; false (nothing appended) for one
// that only a literal carries: a word, a decimal longer than the server
// reads as one.
bool AppendBound(TBoundValues& AValues, const TSqlLiteral& ALiteral);

}  // namespace ParamBinding
