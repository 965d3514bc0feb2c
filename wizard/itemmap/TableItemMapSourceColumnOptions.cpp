#include "wizard/TableItemMapSourceColumnOptions.h"

#include "wizard/SetSessionKeys.h"
#include "wizard/SourceItemsOptions.h"

void TTableItemMapSourceColumnOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  SetSourceItems(ReadSelectedItemNames(*NewIniReader(AFileName), ASection,
                                       {SetSessionKeys::SelectedItems, SetSessionKeys::SelectedTables, SetSessionKeys::Tables}));
}
