#pragma once
// Single DES in ECB mode over texts whose characters stand for bytes, and the
// hexadecimal text form that saved passwords are stored in.
//
// A text's bytes are the low 8 bits of its characters; the key's are those of
// its first 8 characters, the key filled up with zero characters to 8 (as
// usual for DES, the lowest bit of each key byte is ignored).

#include <QString>
#include <QtGlobal>

// One block, the first byte in the highest 8 bits.
quint64 DESEncryptBlock(quint64 block, quint64 key);
quint64 DESDecryptBlock(quint64 block, quint64 key);

// The text filled up with zero characters to a multiple of 8, each block of
// 8 encrypted on its own; the result's characters are the cipher bytes.
// Raises "Error: the last char is NULL char." for a text ending with a zero
// character, which could not be told from the filling.
QString DESEncryptText(const QString& text, const QString& key);
// Each complete block of 8 decrypted (what follows the last one is ignored),
// then the zero characters at the end removed.
QString DESDecryptText(const QString& text, const QString& key);

// DESEncryptText written as two upper-case hexadecimal digits per byte.
QString DESEncryptToHex(const QString& text, const QString& key);
// Pairs of hexadecimal digits (either case; an odd last character is
// ignored) read as bytes, then DESDecryptText. Raises "Error: not a Hex
// String" for any other character.
QString DESDecryptFromHex(const QString& text, const QString& key);
