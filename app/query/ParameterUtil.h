#pragma once
// Splitting a text into items the way a classic command line is split:
// blanks (codes 1 to 32) separate items, double quotes group blanks into an
// item and are not copied, a pair of adjacent quotes among the leading
// blanks is skipped.

#include <QString>

// Reads the item that starts at or after APosition (0-based) into AItem
// and returns the position after it.
int GetParamStr(const QString& AText, int APosition, QString& AItem);
// The number of items after the first.
int ParamCountOf(const QString& AText);
// Item AIndex, the first item being 0; empty when there are fewer items.
QString ParamStrOf(const QString& AText, int AIndex);
