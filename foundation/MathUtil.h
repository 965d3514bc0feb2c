#pragma once

#include <QString>

// True when every character is 0-9 or an upper-case A-F and at least one is
// a letter.
bool IsHexString(const QString& text);
