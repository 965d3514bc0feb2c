#pragma once
// The current user's registry branch, kept in one file,
// <config>/Korvanta/registry.ini: a section per key path
// ("[Software\Korvanta\Tandrel]"), each value typed as a string or a DWORD.
// Key paths and value names are matched without regard to case. Every write
// reloads the file under a lock file and saves it atomically with mode 0600,
// so that two processes of the program do not lose each other's values.

#include <QString>
#include <QStringList>
#include <memory>

class TRegistry {
 public:
  TRegistry();
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // Opens a key path under the user's branch; a leading "\" is ignored.
  // False when the key does not exist and canCreate is false.
  bool OpenKey(const QString& key, bool canCreate);
  bool OpenKeyReadOnly(const QString& key);

  bool KeyExists(const QString& key) const;
  bool DeleteKey(const QString& key);  // the key and all its sub-keys
  // The names of the open key's direct sub-keys, sorted without regard to case.
  QStringList GetKeyNames() const;
  // The open key's value names, in the order they were first written.
  QStringList GetValueNames() const;
  bool ValueExists(const QString& name) const;
  bool DeleteValue(const QString& name);

  // "" for a missing value; raises "Invalid data type for '<name>'" for a DWORD.
  QString ReadString(const QString& name) const;
  void WriteString(const QString& name, const QString& value);
  // Raises "Invalid data type for '<name>'" when the value is missing or not a DWORD.
  int ReadInteger(const QString& name) const;
  void WriteInteger(const QString& name, int value);
  bool ReadBool(const QString& name) const { return ReadInteger(name) != 0; }
  void WriteBool(const QString& name, bool value) { WriteInteger(name, value ? 1 : 0); }

  // The file behind the registry of the current user.
  static QString StorePath();

 private:
  QString FCurrentPath;  // empty when no key is open
  bool FReadOnly = false;
};
