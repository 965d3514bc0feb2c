#pragma once
// What the logon options share when they store themselves: the names of
// the registry values and session-file keys of a saved logon, the stored
// form of a password, and registry reads that give a default for a value a
// saved logon lacks.

#include <QString>

class TRegistry;
class TStringList;

namespace LogonKeys {

// Registry values (one sub-key per saved logon).
inline const QString RegSavePassword = QStringLiteral("Save Password");
// Session-file keys that differ from their registry value.
inline const QString IniSavePassword = QStringLiteral("SavePassword");
inline const QString IniDBType = QStringLiteral("DBType");

// The same name in both stores.
inline const QString PasswordEncrypted = QStringLiteral("PasswordEncrypted");
inline const QString Password = QStringLiteral("Password");
inline const QString UseUnicode = QStringLiteral("UseUnicode");
inline const QString UseSSH = QStringLiteral("UseSSH");
inline const QString SSHHost = QStringLiteral("SSHHost");
inline const QString SSHPort = QStringLiteral("SSHPort");
inline const QString SSHUserName = QStringLiteral("SSHUserName");
inline const QString SSHSavePassword = QStringLiteral("SSHSavePassword");
inline const QString SSHPasswordEncrypted = QStringLiteral("SSHPasswordEncrypted");
inline const QString SSHPassword = QStringLiteral("SSHPassword");
inline const QString Database = QStringLiteral("Database");
inline const QString Server = QStringLiteral("Server");
inline const QString Port = QStringLiteral("Port");
inline const QString Username = QStringLiteral("Username");

// Where the saved logons of every database kind live.
inline const QString RegistryRoot = QStringLiteral("Software\\Korvanta\\");

}  // namespace LogonKeys

// The text stored for a password: encrypted when it is to be kept and not
// empty, else "".
QString StoredPasswordText(const QString& password, bool keep);
// The password a stored text stands for: decrypted when it was stored
// encrypted and is not empty, else the text as stored.
QString PasswordFromStoredText(const QString& text, bool encrypted);

// Opens a key path of the current user's registry, creating it when missing
// (also for reading); raises when it cannot be opened.
void OpenLogonKey(TRegistry& registry, const QString& keyPath);
// A DWORD value read as a number or a flag; defaultValue when the saved
// logon has no such value. A value of another type raises the registry's
// read error.
int ReadRegIntegerDef(const TRegistry& registry, const QString& name, int defaultValue);
bool ReadRegBoolDef(const TRegistry& registry, const QString& name, bool defaultValue);

// A command-line value: the trimmed value of key, or of fallbackKey when
// that is empty (names without regard to case, the first item wins).
QString LogonParamValue(const TStringList& params, const QString& key, const QString& fallbackKey = QString());
