/*
 * Turns the rows of an item map into text and back, with '|' between rows and ';' between the
 * selected flag, source item and destination item.
 */
#include "wizard/ItemMapItem.h"

#include "foundation/StringUtil.h"
#include "platform/SysUtils.h"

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
  // A single ';' marks the whole text as current. Otherwise '#' is taken as the separator, so
  // "-1#A#B" becomes "-1;A;B".
  if (AText.contains(';')) return AText;
  QString text = AText;
  return text.replace('#', ';');
}

TItemMapItems TableMapsFromText(const QString& AText, int AMinFields) {
  TItemMapItems items;
  for (const QString& row : SplitText(TableMapsCurrentForm(AText), '|')) {
    const QStringList fields = SplitText(row, ';');
    // Shorter rows are skipped without an error. With AMinFields at 2, the row "-1;A" is accepted
    // and gets an empty destination.
    if (fields.size() < AMinFields) continue;
    TItemMapItem item;
    item.Selected = StrToBool(fields.at(0));
    item.SourceItem = fields.value(1);
    item.DestItem = fields.value(2, QStringLiteral(""));
    items.append(item);
  }
  return items;
}
