#include "wizard/source/SourceItemsOptions.h"

#include "foundation/DelimitedText.h"
#include "wizard/keys/ItemMapItem.h"
#include "wizard/keys/SetSessionKeys.h"

QStringList ReadSelectedItemNames(const TIniFile& AIni, const QString& ASection, const QStringList& AKeys) {
  for (const QString& key : AKeys) {
    const QStringList names = FromDelimitedText(AIni.ReadRawString(ASection, key, QString("")));
    if (!names.isEmpty()) return names;
  }
  return {};
}

void TSourceItemsOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  NewIniWriter(AFileName)->WriteString(ASection, SetSessionKeys::SelectedItems, ToDelimitedText(SelectedItems));
}

void TSourceItemsOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  const auto ini = NewIniReader(AFileName);
  SelectedItems = ReadSelectedItemNames(
      *ini, ASection,
      {SetSessionKeys::SelectedItems, SetSessionKeys::SelectedTables, SetSessionKeys::Tables, SetSessionKeys::Collections});
  if (!SelectedItems.isEmpty()) return;
  // The oldest sessions keep only the table map: its selected rows are the
  // chosen tables.
  for (const TItemMapItem& item : TableMapsFromText(ini->ReadString(ASection, SetSessionKeys::TableMaps, QString("")), 2))
    if (item.Selected) SelectedItems.append(item.SourceItem);
}

bool TSourceItemsOptions::IsEqual(const TDataConvertModel& AOther) const {
  return SelectedItems == CastModel<TSourceItemsOptions>(AOther).SelectedItems;
}
