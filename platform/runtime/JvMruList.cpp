/*
 * Keeps the list in memory and mirrors it to numbered registry values. Open() loads it, and
 * AddString() reorders it, trims it and rewrites the key.
 */
#include "platform/runtime/JvMruList.h"

#include "platform/runtime/Registry.h"

void TJvMruList::Open() {
  FStrings.clear();
  FActive = false;
  if (FSubKey.isEmpty()) return;
  TRegistry registry;
  if (registry.OpenKeyReadOnly(FSubKey)) {
    for (int i = 0; i < FMaxItems; ++i) {
      const QString name = QString::number(i);
      // Numbering has no gaps, so the first missing number ends the list.
      if (!registry.ValueExists(name)) break;
      const QString text = registry.ReadString(name);
      if (!text.isEmpty() && !FStrings.contains(text)) FStrings << text;
    }
  }
  FActive = true;
}

void TJvMruList::AddString(const QString& AText) {
  if (AText.isEmpty()) return;
  FStrings.removeAll(AText);
  FStrings.prepend(AText);
  while (FStrings.size() > FMaxItems) FStrings.removeLast();
  Save();
}

void TJvMruList::Save() const {
  if (FSubKey.isEmpty()) return;
  TRegistry registry;
  if (!registry.OpenKey(FSubKey, true)) return;
  // Old values go first, so a shorter list leaves no higher numbers behind.
  for (const QString& name : registry.GetValueNames()) registry.DeleteValue(name);
  for (int i = 0; i < FStrings.size(); ++i) registry.WriteString(QString::number(i), FStrings.at(i));
}
