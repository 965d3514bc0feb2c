#pragma once
// The quoting rule that every dialect shares: a name is enclosed in its
// quote characters with every closing quote inside doubled, and a name that
// already stands so enclosed passes unchanged, but only when its inside is
// a properly quoted name; anything else is quoted again, so no name can end
// its quoting early.

#include <QString>

// Whether name is open + (inside with every close doubled) + close.
bool IsQuotedName(const QString& name, QChar open, QChar close);
QString QuotedName(const QString& name, QChar open, QChar close);
