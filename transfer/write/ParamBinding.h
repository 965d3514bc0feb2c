#pragma once
// The rules by which the executors that bind parameters turn a row's text
// into a parameter value of the field's type: booleans, integers, large
// integers, floats (number texts through the SQL creator's number parser in
// "DB" mode) and binary values.

#include <QByteArray>
#include <QString>

#include "platform/db/FieldType.h"

class TSqlCreator;
class TUniParam;

namespace ParamBinding {

// Integer types bound as integers (others of the numeric kinds are text or
// floats).
bool IsIntegerParamType(TFieldType AType);
bool IsFloatParamType(TFieldType AType);

// "True" in any case or a non-zero number is true; "False", 0 and anything
// unreadable are false.
bool BooleanOf(const QString& AValue);
// The empty value texts ("", "-", "--", "N/A") give NULL (false returned);
// otherwise ANumber is the value's number text: trimmed, the part inside
// its first parentheses when it has some, then the creator's "DB" rewrite.
bool NumberTextOf(TSqlCreator& ACreator, int AField, const QString& AValue, QString& ANumber);
// Binds a numeric field's value: an integer when the text is one (and the
// field is not a float), otherwise a float; an empty value text leaves the
// parameter NULL.
void BindNumber(TUniParam& AParam, TSqlCreator& ACreator, int AField, TFieldType AType, const QString& AValue);
// A float read with the user's decimal separator; raises
// "'<text>' is not a valid floating point value".
double FloatOf(const QString& ANumber);
// The bytes of a binary value as the row protocol carries it: one character
// per byte. A text with characters beyond U+00FF cannot stand for bytes and
// is stored as its UTF-8 encoding, so nothing of it is lost.
QByteArray BytesOf(const QString& AValue);

}  // namespace ParamBinding
