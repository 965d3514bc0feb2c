#pragma once
// The stored form of saved logon passwords: DES over the password's
// characters with a key made from the pass phrase by MD5, as hexadecimal
// text. Passwords stored by earlier runs read back only with the pass phrase
// they were stored with.

#include <QString>

// The pass phrase unless config.ini sets another: [Logon] PassPhrase.
extern const char* const DefaultPassPhrase;
extern const char* const PassPhraseSection;
extern const char* const PassPhraseKey;

// The pass phrase in force: the config.ini setting when it is not empty,
// else DefaultPassPhrase.
QString GetPassPhrase();

// The stored text of a password ("" for the empty password). Raises
// "Error: the last char is NULL char." for a password ending with a zero
// character.
QString EncryptPassword(const QString& password);
// The password a stored text stands for. Raises "Error: not a Hex String".
QString DecryptPassword(const QString& text);
