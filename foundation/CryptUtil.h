#pragma once
// The stored form of saved logon passwords: DES over the password's
// characters with a key made from the pass phrase by MD5, as hexadecimal
// text. Passwords stored by earlier runs read back only with the pass phrase
// they were stored with.
//
// That form keeps one byte of each character, so it holds a password only
// when every character is at most U+00FF; such a password keeps it, and
// what is stored stays as earlier runs wrote it. Any other password is
// stored as Utf8PasswordMarker followed by the same form of its UTF-8
// bytes. The older form is hexadecimal digits alone, so it never starts
// with the marker (an earlier release reading the marked form fails with
// "Error: not a Hex String" rather than log on with a wrong password).

#include <QString>

// The pass phrase unless config.ini sets another: [Logon] PassPhrase.
extern const char* const DefaultPassPhrase;
extern const char* const PassPhraseSection;
extern const char* const PassPhraseKey;
// "UTF8:", in front of the stored text of a password beyond U+00FF.
extern const char* const Utf8PasswordMarker;

// The pass phrase in force: the config.ini setting when it is not empty,
// else DefaultPassPhrase.
QString GetPassPhrase();

// The stored text of a password ("" for the empty password). Raises
// "Error: the last char is NULL char." for a password ending with a zero
// character.
QString EncryptPassword(const QString& password);
// The password a stored text stands for. Raises "Error: not a Hex String".
QString DecryptPassword(const QString& text);
