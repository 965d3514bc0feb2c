#pragma once
// A most-recently-used list of texts kept under one registry key of the
// current user: the newest first, each text at most once, at most MaxItems
// of them. Values are named "0", "1", ... in list order. The list reads the
// key when it is made active; each change is written at once.

#include <QString>
#include <QStringList>

class TJvMruList {
 public:
  // The key path under the user's branch ("Software\Korvanta\Tandrel\...").
  void SetSubKey(const QString& AKey) { FSubKey = AKey; }
  int MaxItems() const { return FMaxItems; }

  // Reads the list from its key; nothing happens without a key.
  void Open();
  bool Active() const { return FActive; }
  // Puts AText first (moving it when present) and saves the list.
  void AddString(const QString& AText);
  const QStringList& Strings() const { return FStrings; }

 private:
  void Save() const;

  QString FSubKey;
  int FMaxItems = 10;
  bool FActive = false;
  QStringList FStrings;
};
