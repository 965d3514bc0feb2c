/*
 * Converts the column selection and its destination fields to one text and back. Rows are split by
 * '|' and their parts by ';', in the order included flag, source column, destination field, date
 * format, key flag. ToText and FromText both rely on this order, so a change to one must be made
 * in the other.
 */
#include "wizard/FieldsMapStringTranslator.h"

#include "platform/Exception.h"
#include "platform/SysUtils.h"
#include "transfer/DestItemInfo.h"
#include "transfer/DestOptions.h"
#include "transfer/SourceOptions.h"

namespace {

const QChar RowSeparator = '|';
const QChar PartSeparator = ';';

}  // namespace

QString FieldsMapFlag(bool AValue) {
  return AValue ? QStringLiteral("-1") : QStringLiteral("0");
}

QString TFieldsMapStringTranslator::ToText() const {
  QStringList rows;
  for (int i = 0; i < SourceOptions->ColumnNames.Count(); ++i) {
    const bool included = SourceOptions->IsColumnSelected(i);
    QStringList parts = {FieldsMapFlag(included), SourceOptions->ColumnNames.Strings(i)};
    if (included) {
      if (i >= DestOptions->FieldCount())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(i));
      parts << DestOptions->FieldName(i) << DestOptions->DateFormat(i) << FieldsMapFlag(DestOptions->IsKeyField(i));
    } else {
      // An excluded column still gets a row, such as "0;NAME;;;0", so a row's position stays equal
      // to its source column index, which FromText passes to AddSelectedColumn.
      parts << QString("") << QString("") << FieldsMapFlag(false);
    }
    rows.append(parts.join(PartSeparator));
  }
  return rows.join(RowSeparator);
}

void TFieldsMapStringTranslator::FromText(const QString& AText) {
  // Both sides are cleared before the test for empty text, so an empty map leaves no column
  // selected.
  SourceOptions->ClearSelectedColumns();
  DestOptions->ClearItems();
  if (AText.isEmpty()) return;
  const QStringList rows = AText.split(RowSeparator);
  for (int i = 0; i < rows.size(); ++i) {
    const QStringList parts = rows.at(i).split(PartSeparator);
    // The first three parts are required. Date format and key flag may be missing and then keep
    // the defaults of TDestItemInfo.
    if (parts.size() < 3) throw Exception("Fields map row has fewer than 3 parts: " + rows.at(i));
    const bool included = StrToBool(parts.at(0));
    TDestItemInfo info;
    info.FieldName = parts.at(2);
    if (parts.size() > 3) info.DateFormat = parts.at(3);
    if (parts.size() > 4) info.IsKey = StrToBool(parts.at(4));
    if (included) {
      SourceOptions->AddSelectedColumn(i, parts.at(1));
      DestOptions->AddItem(info);
    }
  }
}
