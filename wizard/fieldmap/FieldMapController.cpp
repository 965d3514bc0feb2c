#include "wizard/fieldmap/FieldMapController.h"

#include "platform/runtime/Exception.h"
#include "transfer/options/DateFormatMatcher.h"
#include "transfer/options/DestItemInfo.h"
#include "transfer/options/DestOptions.h"
#include "transfer/options/SourceOptions.h"
#include "wizard/fieldmap/FieldMapView.h"
#include "wizard/fieldmap/FieldsMapStringTranslator.h"
#include "wizard/fieldmap/TableFieldMatcher.h"

void TFieldMapController::SaveOptions() {
  SourceOptions->MapColumns = FieldMapView->IsMapColumnsChecked();
  if (!SourceOptions->MapColumns) return;
  SourceOptions->ClearSelectedColumns();
  DestOptions->ClearItems();
  for (int row = 0; row < FieldMapView->RowCount(); ++row) {
    if (!FieldMapView->IsIncluded(row)) continue;
    SourceOptions->AddSelectedColumn(row, FieldMapView->GetSourceField(row));
    TDestItemInfo info;
    ClearDestItemInfo(info);
    info.FieldName = FieldMapView->GetDestField(row);
    info.DateFormat = FieldMapView->GetDateFormat(row);
    info.NullIf = FieldMapView->GetNullIf(row);
    info.IsKey = FieldMapView->GetKey(row);
    DestOptions->AddItem(info);
  }
}

void TFieldMapController::LoadOptions() {
  FieldMapView->SetMapColumnsChecked(SourceOptions->MapColumns);
  if (!FieldMapView->IsMapColumnsChecked()) return;
  FillSourceFields();
  FillDestFieldList();
  SourceOptions->SyncColumnIndexes();
  int k = 0;
  for (int row = 0; row < FieldMapView->RowCount(); ++row) {
    if (SourceOptions->SelectedColumnCount() > 0 && !SourceOptions->IsColumnSelected(row)) {
      FieldMapView->SetIncluded(row, false);
      FieldMapView->SetDestField(row, QString());
      continue;
    }
    FieldMapView->SetIncluded(row, true);
    if (DestOptions->FieldCount() > 0) {
      // With no column choice every column is taken in its order, so the
      // k-th included row holds the k-th setting.
      const bool inOrder =
          DestOptions->FieldCount() < FieldMapView->RowCount() || SourceOptions->SelectedColumnCount() == 0;
      const int setting = inOrder ? k : SourceOptions->SelectedIndexOf(k);
      if (setting < 0 || setting >= DestOptions->FieldCount())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(setting));
      FieldMapView->SetDestField(row, DestOptions->FieldName(setting));
      FieldMapView->SetDateFormat(row, DestOptions->DateFormat(setting));
      FieldMapView->SetNullIf(row, DestOptions->NullIfValue(setting));
      FieldMapView->SetKey(row, DestOptions->IsKeyField(setting));
    }
    ++k;
  }
}

QString TFieldMapController::MatchDateFormat(const QString& AFieldName, int AColumn) {
  return DestOptions->DateFormatMatcher
             ? DestOptions->DateFormatMatcher->MatchDateFormat(AFieldName, AColumn, SourceOptions->SampleRows)
             : QString();
}

void TFieldMapController::SetDestOptions(TDestOptions* AOptions) {
  DestOptions = AOptions;
  if (DestOptions->DateFormatMatcher && DestOptions->DateFormatMatcher->CanDetect()) UpdateDateFormats();
}

void TFieldMapController::UpdateDateFormats() {
  if (FieldMapView && DestOptions && DestOptions->DateFormatMatcher)
    FieldMapView->SetDateFormats(DestOptions->DateFormatMatcher->DateFormatList());
}

void TFieldMapController::DetectDateFormat(const QString& AFieldName, int ARow) {
  FieldMapView->SetDateFormat(ARow, MatchDateFormat(AFieldName, ARow));
}

QString TFieldMapController::GetFieldsMapText() const {
  QStringList rows;
  for (int row = 0; row < FieldMapView->RowCount(); ++row)
    rows.append(QStringList{FieldsMapFlag(FieldMapView->IsIncluded(row)), FieldMapView->GetSourceField(row),
                            FieldMapView->GetDestField(row), FieldMapView->GetDateFormat(row),
                            FieldsMapFlag(FieldMapView->GetKey(row))}
                    .join(';'));
  return rows.join('|');
}

void TFieldMapController::SetFieldsMapText(const QString& AText) {
  const QList<TFieldsMapTextRow> rows = ReadFieldsMapText(AText);
  FillSourceFields();
  FillDestFieldList();
  FieldMapView->SetRowCount(int(rows.size()));
  for (int row = 0; row < rows.size(); ++row) {
    const TFieldsMapTextRow& item = rows.at(row);
    FieldMapView->SetIncluded(row, item.Include);
    FieldMapView->SetDestField(row, item.DestField);
    FieldMapView->SetSourceField(row, item.SourceField);
    FieldMapView->SetDateFormat(row, item.DateFormat);
    FieldMapView->SetKey(row, item.IsKey);
  }
}
