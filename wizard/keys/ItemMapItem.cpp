#include "wizard/keys/ItemMapItem.h"

#include "foundation/StringUtil.h"
#include "platform/runtime/SysUtils.h"

bool IsToBeCreated(const QString& ADestItem) {
  return ADestItem.compare(ToBeCreatedItem, Qt::CaseInsensitive) == 0;
}

QString TableMapsToText(const TItemMapItems& AItems) {
  QStringList rows;
  for (const TItemMapItem& item : AItems)
    rows.append(QString(item.Selected ? "-1" : "0") + ";" + item.SourceItem + ";" + item.DestItem);
  return rows.join('|');
}

QString TableMapsCurrentForm(const QString& AText) {
  if (AText.contains(';')) return AText;
  QString text = AText;
  return text.replace('#', ';');
}

TItemMapItems TableMapsFromText(const QString& AText, int AMinFields) {
  const QChar separator = AText.contains(';') ? QChar(';') : QChar('#');
  TItemMapItems items;
  for (const QString& row : SplitText(AText, '|')) {
    const QStringList fields = SplitText(row, separator);
    if (fields.size() < AMinFields) continue;
    TItemMapItem item;
    item.Selected = StrToBool(Trim(fields.at(0)));
    item.SourceItem = Trim(fields.value(1));
    // The destination is the rest of the row, separators and all.
    item.DestItem = Trim(fields.mid(2).join(separator));
    items.append(item);
  }
  return items;
}
