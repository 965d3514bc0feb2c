#include "wizard/itemmap/ItemMapSourceColumnOptions.h"

QStringList TItemMapSourceColumnOptions::SourceItemNames() const {
  QStringList names;
  for (const TItemMapItem& item : *Items) names.append(item.SourceItem);
  return names;
}

void TItemMapSourceColumnOptions::SetSourceItems(const QStringList& ANames) {
  Items->clear();
  for (const QString& name : ANames) Items->append(TItemMapItem{true, name, QString("")});
}
