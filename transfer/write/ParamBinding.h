#pragma once
// How the executors that bind parameters give a parameter the value the SQL
// creator's judge made of a row's value (TSqlCreator::ReadLiteral), so that
// a bound value is the one a literal would carry: a NULL of the field's
// type, an integer, a double, a decimal as its digits, a text (as a memo for
// a large-object text field, as a wide text on a Unicode connection), bytes,
// or the dialect's word as text.

#include "platform/db/FieldType.h"
#include "transfer/write/SqlLiteral.h"

class TUniParam;

namespace ParamBinding {

void BindLiteral(TUniParam& AParam, const TSqlLiteral& ALiteral, TFieldType AType, bool AUnicode);

}  // namespace ParamBinding
