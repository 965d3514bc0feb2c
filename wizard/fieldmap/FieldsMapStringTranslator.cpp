#include "wizard/fieldmap/FieldsMapStringTranslator.h"

#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/options/DestItemInfo.h"
#include "transfer/options/DestOptions.h"
#include "transfer/options/SourceOptions.h"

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
      parts << QString("") << QString("") << FieldsMapFlag(false);
    }
    rows.append(parts.join(PartSeparator));
  }
  return rows.join(RowSeparator);
}

QList<TFieldsMapTextRow> ReadFieldsMapText(const QString& AText) {
  QList<TFieldsMapTextRow> rows;
  if (AText.isEmpty()) return rows;
  const QStringList texts = AText.split(RowSeparator);
  for (int i = 0; i < texts.size(); ++i) {
    const QString rowName = "Fields map row " + QString::number(i + 1);
    const QStringList parts = texts.at(i).split(PartSeparator);
    if (parts.size() < 3) throw Exception(rowName + " has fewer than 3 parts: " + texts.at(i));
    TFieldsMapTextRow row;
    try {
      row.Include = StrToBool(parts.at(0));
      if (parts.size() > 4) row.IsKey = StrToBool(parts.at(4));
    } catch (const Exception& error) {
      throw Exception(rowName + ": " + error.Message());
    }
    row.SourceField = parts.at(1);
    row.DestField = parts.at(2);
    if (parts.size() > 3) row.DateFormat = parts.at(3);
    rows.append(row);
  }
  return rows;
}

void TFieldsMapStringTranslator::FromText(const QString& AText) {
  const QList<TFieldsMapTextRow> rows = ReadFieldsMapText(AText);
  SourceOptions->ClearSelectedColumns();
  DestOptions->ClearItems();
  for (int i = 0; i < rows.size(); ++i) {
    const TFieldsMapTextRow& row = rows.at(i);
    if (!row.Include) continue;
    TDestItemInfo info;
    info.FieldName = row.DestField;
    info.DateFormat = row.DateFormat;
    info.IsKey = row.IsKey;
    SourceOptions->AddSelectedColumn(i, row.SourceField);
    DestOptions->AddItem(info);
  }
}
