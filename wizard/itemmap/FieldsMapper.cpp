#include "wizard/itemmap/FieldsMapper.h"

#include "foundation/StringList.h"
#include "platform/runtime/Exception.h"
#include "transfer/options/DestOptions.h"
#include "transfer/options/SourceOptions.h"
#include "wizard/fieldmap/FieldMapController.h"
#include "wizard/fieldmap/FieldMapUIPackage.h"
#include "wizard/itemmap/DefaultFieldsMap.h"
#include "wizard/itemmap/MapFieldsDlg.h"

TFieldsMapper::TFieldsMapper() = default;

TFieldsMapper::~TFieldsMapper() = default;

void TFieldsMapper::LoadFieldsMap() {
  const QString kept = FieldsMaps ? FieldsMaps->Values(SourceTable) : QString();
  if (kept.isEmpty()) {
    LoadDefaultFieldsMap();
    return;
  }
  FFieldsMapText = kept;
}

void TFieldsMapper::LoadDefaultFieldsMap() {
  if (!SourceOptions || !DestOptions) throw Exception("TFieldsMapper: source or destination options are not set");
  DestOptions->LoadDefaultItems();
  FFieldsMapText = DefaultFieldsMapText(*SourceOptions, *DestOptions);
}

TMapFieldsDlg& TFieldsMapper::Dialog() {
  if (!FDialog) {
    FDialog = std::make_unique<TMapFieldsDlg>();
    FPackage = std::make_unique<TFieldMapUIPackage>();
    FPackage->BindForm(FDialog.get());
  }
  return *FDialog;
}

bool TFieldsMapper::Execute(const QString& ASourceTable) {
  SourceTable = ASourceTable;
  LoadFieldsMap();
  return EditInDialog();
}

bool TFieldsMapper::EditInDialog() {
  if (!FieldMapController) throw Exception("TFieldsMapper: no field-map controller is set");
  TMapFieldsDlg& dialog = Dialog();
  FieldMapController->SetSourceOptions(SourceOptions);
  FieldMapController->SetDestOptions(DestOptions);
  if (FieldMapController->UIPackage != FPackage.get()) FieldMapController->SetUIPackage(FPackage.get());
  FieldMapController->UpdateDateFormats();
  FieldMapController->SetFieldsMapText(FFieldsMapText);
  dialog.setWindowTitle("Map Fields: " + SourceTable + " -> " + DestOptions->ItemName());
  if (!dialog.Execute()) return false;
  FFieldsMapText = FieldMapController->GetFieldsMapText();
  return true;
}
