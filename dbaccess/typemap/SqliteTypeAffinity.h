#pragma once
// The generic column type (a word of the type maps' vocabulary and a size)
// of a SQLite column, such that a destination column of that type holds
// every value of the source column.
//
// SQLite reads any declared type name by its column affinity rules: "INT"
// anywhere is an integer column; else "CHAR", "CLOB" or "TEXT" a text
// column; else "BLOB", or no type at all, a column of any values; else
// "REAL", "FLOA" or "DOUB" a floating-point column; anything else numeric.
// Within those rules the names that say more keep their meaning (BOOLEAN,
// DATE, DATETIME, DECIMAL(p,s), VARCHAR(n)). But SQLite enforces none of
// it: an INTEGER column may hold 3.5 or 'abc', a VARCHAR(10) column 300
// characters. So the declaration gives the type the column is meant to
// have, and the values read from it widen that type where they need more:
// the integers and reals of a column a double holds, texts a long text,
// blobs and texts that are no UTF-8 a long blob, date texts in a notation
// no date type holds exactly a long text.

#include <QString>

#include "dbaccess/schema/ColumnContent.h"

struct TGenericType {
  QString Word;  // "bigint", "double", "decimal", "varchar", "clob", ...
  QString Size;  // "(n)", "(p,s)" or empty
  // The declaration names no more than "a number" or nothing at all, so
  // the values choose the type; Word is the type of a column without any.
  bool ByValues = false;
};

// The type meant by a declared type text (any case, sizes included).
TGenericType SqliteDeclaredType(const QString& ADeclared);

// AType widened (or, when ByValues, chosen) to hold every value of
// AContent. Without a content (the values are not known) a sized text
// becomes a long text, since SQLite does not keep to the size.
TGenericType FitToContent(const TGenericType& AType, const TColumnContent* AContent);
