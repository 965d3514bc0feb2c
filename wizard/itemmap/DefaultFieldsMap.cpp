#include "wizard/itemmap/DefaultFieldsMap.h"

#include <QList>
#include <QStringList>

#include "transfer/options/DestOptions.h"
#include "transfer/options/SourceOptions.h"
#include "wizard/fieldmap/FieldsMapStringTranslator.h"
#include "wizard/fieldmap/TableFieldMatcher.h"

QString DefaultFieldsMapText(const TSourceOptions& ASource, const TDestOptions& ADest) {
  QStringList destFields;
  for (int i = 0; i < ADest.FieldCount(); ++i) destFields.append(ADest.FieldName(i));
  QList<TFieldMapRow> rows;
  for (const QString& column : ASource.ColumnNames.Items()) {
    TFieldMapRow row;
    row.SourceField = column;
    rows.append(row);
  }
  AutoMatch(rows, destFields, ADest.DateFormatMatcher, ASource.SampleRows);
  QStringList texts;
  for (const TFieldMapRow& row : rows) {
    // A column without a partner stays out: included, it would write into
    // a field without a name.
    const bool include = !row.DestField.isEmpty();
    texts.append(FieldsMapFlag(include) + ";" + row.SourceField + ";" + row.DestField + ";" +
                 (include ? row.DateFormat : QString()) + ";0");
  }
  return texts.join('|');
}
