#pragma once
// One pair of a many-to-many item map and the "TableMaps" text that stores
// the pairs: rows joined by "|", each "<selected>;<source>;<destination>"
// with the flag as "-1" or "0".

#include <QList>
#include <QString>

// The destination of a pair whose table the run creates.
inline const QString ToBeCreatedItem = QStringLiteral("To Be Created");
// The destination names the created table, in any letter case (but with no
// blank around it).
bool IsToBeCreated(const QString& ADestItem);

struct TItemMapItem {
  bool Selected = false;
  QString SourceItem;
  QString DestItem;  // a destination table or "To Be Created"

  bool operator==(const TItemMapItem& AOther) const = default;
};

using TItemMapItems = QList<TItemMapItem>;

// Every item, selected or not, in list order.
QString TableMapsToText(const TItemMapItems& AItems);
// Every row of the text that has at least AMinFields fields, selected or
// not; each field trimmed, the destination being the rest of the row (a
// missing one reads as empty). Text without any ";" is the older form with
// "#" in its place. A flag that is no boolean text raises "'<text>' is not
// a valid boolean value".
TItemMapItems TableMapsFromText(const QString& AText, int AMinFields);
// The older form's "#" read as ";" when the text holds no ";".
QString TableMapsCurrentForm(const QString& AText);
