#include "foundation/MathUtil.h"

bool IsHexString(const QString& text) {
  bool hasLetter = false;
  for (QChar c : text) {
    if (c >= 'A' && c <= 'F') hasLetter = true;
    else if (c < '0' || c > '9') return false;
  }
  return hasLetter;
}
