#include "wizard/itemmap/TableItemMapSourceColumnOptions.h"

#include "wizard/keys/SetSessionKeys.h"
#include "wizard/source/SourceItemsOptions.h"

void TTableItemMapSourceColumnOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  SetSourceItems(ReadSelectedItemNames(*NewIniReader(AFileName), ASection,
                                       {SetSessionKeys::SelectedItems, SetSessionKeys::SelectedTables, SetSessionKeys::Tables}));
}
