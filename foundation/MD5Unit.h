#pragma once
// The MD5 message digest.

#include <QByteArray>
#include <QString>

// The 16 digest bytes of the data.
QByteArray MD5Digest(const QByteArray& data);
// 32 upper-case hexadecimal digits of the digest of the first N bytes of the
// text's UTF-16 little-endian form, N being the text's length in characters.
// (Stored passwords depend on exactly these bytes: for "12345" they are
// '1', 0, '2', 0, '3'.)
QString MD5String(const QString& text);
