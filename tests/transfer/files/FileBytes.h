#pragma once
// Files compared byte by byte: failures print the bytes in hexadecimal.

#include <QByteArray>
#include <ostream>

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
  *out << bytes.toHex(' ').toStdString();
}

// The bytes of a string literal, NULs and all.
template <size_t N>
QByteArray Bytes(const char (&text)[N]) {
  return QByteArray(text, N - 1);
}
