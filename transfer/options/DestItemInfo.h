#pragma once
// One destination field's setting as pages and loaders hand it to the
// destination options.

#include <QString>

struct TDestItemInfo {
  QString FieldName;
  // A date-format name ("auto detect") or pattern; empty for none.
  QString DateFormat;
  // A source value written as NULL (compared ignoring case); empty for none.
  QString NullIf;
  bool IsKey = false;
};

// Empties the texts and clears the key mark, so that nothing of the previous
// field carries over.
void ClearDestItemInfo(TDestItemInfo& AInfo);
