#pragma once
// Replace and find that collect every match position first.

#include <QString>

enum TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };

// Flags: rfReplaceAll replaces every match (else the first only),
// rfIgnoreCase matches without regard to case. Matches do not overlap, and
// the characters outside them are copied unchanged.
QString FastStringReplace(const QString& text, const QString& oldText, const QString& newText, int flags);
// The position (from 1) of the first occurrence of sub that starts at or
// after offset; 0 when there is none or the arguments cannot match.
int FastPosEx(const QString& sub, const QString& text, int offset);
