#include "wizard/fieldmap/TableFieldMapController.h"

#include <QTableWidget>

#include "foundation/RttiUtil.h"
#include "transfer/options/SourceOptions.h"
#include "wizard/dest/TableDestOptions.h"
#include "wizard/fieldmap/FieldMapUIPackage.h"
#include "wizard/fieldmap/TableFieldMapView.h"
#include "wizard/fieldmap/TableFieldMatcher.h"
#include "wizard/framework/PageMessageHost.h"

void TTableFieldMapController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TFieldMapUIPackage>(APackage);
  auto view = std::make_unique<TTableFieldMapView>(*package);
  TableFieldMapView = view.get();
  FieldMapView = view.get();
  View = std::move(view);
  TableFieldMapView->OnDestFieldEdited = [this](int ARow) { DestFieldEdited(ARow); };
  UpdateDateFormats();
}

bool TTableFieldMapController::Validate() {
  QString message;
  if (CheckUpdateKey(FieldMapView->Rows(), TableDestOptions->GetUpdateKey(), message)) return true;
  ShowPageMessage(FieldMapView->Grid, message);
  return false;
}

void TTableFieldMapController::FillSourceFields() {
  QList<TFieldMapRow> rows;
  for (int i = 0; i < SourceOptions->OriginColumnCount(); ++i) {
    TFieldMapRow row;
    row.SourceField = SourceOptions->ColumnNames.Strings(i);
    rows.append(row);
  }
  FieldMapView->SetRows(rows);
}

void TTableFieldMapController::FillDestFieldList() {
  TableFieldMapView->SetDestFieldList(TableDestOptions->GetStructFieldNames());
}

void TTableFieldMapController::SetDestOptions(TDestOptions* AOptions) {
  TableDestOptions = &AsClass<TTableDestOptions>(*AOptions);
  TFieldMapController::SetDestOptions(AOptions);
}

void TTableFieldMapController::SourceChanged() {
  FillSourceFields();
  AutoMatchIfReady();
}

void TTableFieldMapController::DestChanged() {
  const QStringList dest = MappedDest();
  if (dest == FMappedDest && FieldMapView->RowCount() == SourceOptions->OriginColumnCount()) return;
  FMappedDest = dest;
  FillSourceFields();
  FillDestFieldList();
  AutoMatchIfReady();
}

void TTableFieldMapController::LoadOptions() {
  TFieldMapController::LoadOptions();
  FMappedDest = MappedDest();
}

QStringList TTableFieldMapController::MappedDest() const {
  return QStringList{TableDestOptions->GetDestSchema(), TableDestOptions->GetDestTable()} +
         TableDestOptions->GetStructFieldNames();
}

void TTableFieldMapController::DestFieldEdited(int ARow) {
  DetectDateFormat(TableFieldMapView->GetDestField(ARow), ARow);
}

void TTableFieldMapController::AutoMatchIfReady() {
  QList<TFieldMapRow> rows = FieldMapView->Rows();
  ::AutoMatchIfReady(rows, TableDestOptions->GetStructFieldNames(), SourceOptions->OriginColumnCount(),
                     TableDestOptions->DateFormatMatcher, SourceOptions->SampleRows);
  FieldMapView->SetRows(rows);
}
