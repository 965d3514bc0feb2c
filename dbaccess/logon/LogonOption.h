#pragma once
// The password part of a logon's settings, and the saved logons of one
// database kind in the registry: one sub-key per logon under the kind's
// list key, named by the logon's connection key, plus the connection key
// of the last successful logon of each side.

#include <QString>
#include <QStringList>

#include "platform/runtime/Object.h"

class TStringList;

class TLogonOption : public TObject {
 public:
  QString Password;  // plain while in memory
  // Keep the password in the registry.
  bool SavePassword = false;
  // Set from storage: the stored password was encrypted.
  bool PasswordEncrypted = false;
  // Why the last Validate failed.
  QString ErrorMessage;

  // The registry key of this kind's saved logons.
  virtual QString GetRegistryListKey() const = 0;
  // False with ErrorMessage set when a setting is missing; never raises.
  virtual bool Validate() = 0;
  // One saved logon, by its (decoded) entry name.
  virtual void LoadFromRegistry(const QString& entryName);
  virtual void SaveToRegistry(const QString& entryName);
  // One logon section of a session file.
  virtual void LoadFromIni(const QString& fileName, const QString& section);
  virtual void SaveToIni(const QString& fileName, const QString& section);
  // The name shown for the side ("Mysql").
  virtual QString GetTypeName() const = 0;
  // From the command line's name=value arguments (names without regard to case).
  virtual void LoadFromParams(const TStringList& params) = 0;
  // The option as command-line text: a blank, then key="value" pairs.
  virtual QString GetParamsText() const = 0;
  virtual QString GetDescription() const { return QString(""); }

  QString GetEntryRegistryKey(const QString& entryName) const;
  // Every "\" as "//", so that a file path stays one key name.
  static QString EncodeEntryName(const QString& text);
  // "//" and the older "_$slash$_" both back to "\".
  static QString DecodeEntryName(const QString& text);
  // The saved logons' names, decoded, in the registry's order; never "LastTime".
  void GetRecentEntries(QStringList& items) const;
  // The connection key of the last logon through a form of that side
  // ("Source", "Dest", or "" when there are not two different sides).
  QString GetLastServer(const QString& side) const;
  void SetLastServer(const QString& key, const QString& side) const;
};
