#include "wizard/itemmap/ItemMapFiledsConfigColumnController.h"

#include <QStringList>
#include <QTableWidget>

#include "foundation/RttiUtil.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/options/DestSetOptions.h"
#include "transfer/options/SourceSetOptions.h"
#include "wizard/fieldmap/TableFieldMapController.h"
#include "wizard/framework/PageMessageHost.h"
#include "wizard/itemmap/ItemMapFiledsConfigColumnView.h"
#include "wizard/itemmap/ItemMapUIPackage.h"
#include "wizard/itemmap/NToNItemMapOptions.h"
#include "wizard/itemmap/TableItemMapDestColumnOptions.h"
#include "wizard/keys/ItemMapItem.h"
#include "wizard/source/NItemSourceSetOptions.h"

TTableItemMapFiledsConfigColumnController::TTableItemMapFiledsConfigColumnController()
    : FieldMapController(std::make_unique<TTableFieldMapController>()) {
  FieldsMapper.SetFieldMapController(FieldMapController.get());
}

TTableItemMapFiledsConfigColumnController::~TTableItemMapFiledsConfigColumnController() = default;

void TTableItemMapFiledsConfigColumnController::SetModel(TDataConvertModel* AModel) {
  TItemMapFiledsConfigColumnController::SetModel(AModel);
  ItemMapOptions = TRttiUtil::CastObject<TDataConvertModel, TNToNItemMapOptions>(AModel);
  DestColumnOptions = TRttiUtil::CastObject<TItemMapDestColumnOptions, TTableItemMapDestColumnOptions>(
      ItemMapOptions->DestColumnOptions.get());
  FieldsMapper.SourceOptions = ItemMapOptions->SourceSet ? ItemMapOptions->SourceSet->SourceOptions() : nullptr;
  FieldsMapper.DestOptions = ItemMapOptions->DestSet ? ItemMapOptions->DestSet->DestOptions() : nullptr;
  FieldsMapper.FieldsMaps = &DestColumnOptions->FieldsMaps;
}

void TTableItemMapFiledsConfigColumnController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TItemMapUIPackage>(APackage);
  FGrid = package->grdTables;
  auto view = std::make_unique<TItemMapFiledsConfigColumnView>(*package);
  FieldsView = view.get();
  View = std::move(view);
  FieldsView->OnFieldsClick = [this](QTableWidget*) { FieldsClicked(); };
  RefreshAllFieldsMaps();
}

void TTableItemMapFiledsConfigColumnController::SourceChanged() { RefreshAllFieldsMaps(); }

void TTableItemMapFiledsConfigColumnController::LoadOptions() { FillMissingFieldsMaps(); }

void TTableItemMapFiledsConfigColumnController::SaveOptions() {}

int TTableItemMapFiledsConfigColumnController::RowCount() const { return int(ItemMapOptions->Items.size()); }

QString TTableItemMapFiledsConfigColumnController::RowSourceTable(int ARow) const {
  return ItemMapOptions->Items.at(ARow).SourceItem;
}

QString TTableItemMapFiledsConfigColumnController::RowDestTable(int ARow) const {
  return ItemMapOptions->Items.at(ARow).DestItem;
}

bool TTableItemMapFiledsConfigColumnController::RowHasDest(int ARow) const {
  const QString dest = RowDestTable(ARow);
  return !dest.isEmpty() && !IsToBeCreated(dest);
}

void TTableItemMapFiledsConfigColumnController::SelectRowItem(int ARow) {
  auto* sourceSet = TRttiUtil::CastObject<TSourceSetOptions, TNItemSourceSetOptions>(ItemMapOptions->SourceSet);
  // By name: the pairs need not stand in the source set's order after the
  // user chose other tables, and a row must never read another table.
  const int index = sourceSet->IndexOfItem(RowSourceTable(ARow));
  if (index < 0) throw Exception("Source table not chosen: " + RowSourceTable(ARow));
  sourceSet->SelectItem(index);
  const QString dest = RowDestTable(ARow);
  ItemMapOptions->DestSet->SetReferableItems({dest, dest});
  FieldsMapper.SourceOptions = sourceSet->SourceOptions();
  FieldsMapper.DestOptions = ItemMapOptions->DestSet->DestOptions();
  FieldsMapper.SourceTable = RowSourceTable(ARow);
}

bool TTableItemMapFiledsConfigColumnController::EditFieldsMap(int ARow, const TFieldsMapEditor& AEditor) {
  SelectRowItem(ARow);
  FieldsMapper.LoadFieldsMap();
  // A cancelled edit leaves the kept map as it was.
  if (!AEditor(FieldsMapper)) return false;
  StoreFieldsMap(ARow);
  return true;
}

bool TTableItemMapFiledsConfigColumnController::EditFieldsMap(int ARow) {
  return EditFieldsMap(ARow, [](TFieldsMapper& AMapper) { return AMapper.EditInDialog(); });
}

void TTableItemMapFiledsConfigColumnController::FieldsClicked() {
  if (BeforeRowEdit) BeforeRowEdit();
  const int row = FGrid ? FGrid->currentRow() : -1;
  if (row >= 0 && row < RowCount()) EditFieldsMap(row);
}

void TTableItemMapFiledsConfigColumnController::StoreFieldsMap(int ARow) {
  if (!RowHasDest(ARow)) return;
  DestColumnOptions->FieldsMaps.SetValue(RowSourceTable(ARow), FieldsMapper.GetFieldsMapText());
}

void TTableItemMapFiledsConfigColumnController::MakeDefaultFieldsMap(int ARow) {
  if (!RowHasDest(ARow)) return;
  SelectRowItem(ARow);
  FieldsMapper.LoadDefaultFieldsMap();
  StoreFieldsMap(ARow);
}

void TTableItemMapFiledsConfigColumnController::RefreshAllFieldsMaps() {
  for (int row = 0; row < RowCount(); ++row) MakeDefaultFieldsMap(row);
}

void TTableItemMapFiledsConfigColumnController::FillMissingFieldsMaps() {
  for (int row = 0; row < RowCount(); ++row)
    if (DestColumnOptions->FieldsMapOf(RowSourceTable(row)).isEmpty()) MakeDefaultFieldsMap(row);
}

bool TTableItemMapFiledsConfigColumnController::Fail(int ARow, const QString& AText) {
  ShowPageMessage(FGrid, AText);
  if (FGrid) {
    FGrid->setFocus();
    FGrid->selectRow(ARow);
    if (QTableWidgetItem* cell = FGrid->item(ARow, 0)) FGrid->scrollToItem(cell);
  }
  return false;
}

bool TTableItemMapFiledsConfigColumnController::Validate() {
  for (int row = 0; row < RowCount(); ++row) {
    const TItemMapItem& item = ItemMapOptions->Items.at(row);
    if (!item.Selected || IsToBeCreated(item.DestItem)) continue;
    const QString number = QString::number(row + 1);
    const TStringList& maps = DestColumnOptions->FieldsMaps;
    const int entry = maps.IndexOfName(item.SourceItem);
    if (entry < 0) return Fail(row, "please config table #" + number + " " + item.SourceItem + " fields");
    const QStringList mapRows = maps.ValueFromIndex(entry).split('|', Qt::SkipEmptyParts);
    for (int j = 0; j < mapRows.size(); ++j) {
      const QStringList fields = mapRows.at(j).split(';');
      const QString sourceField = fields.value(1);
      const QString destField = fields.value(2);
      if (StrToBool(fields.at(0)) && (sourceField.isEmpty() || destField.isEmpty()))
        return Fail(row, "please config table #" + number + " " + item.SourceItem + " field #" +
                             QString::number(j + 1) + " " + sourceField);
    }
  }
  return true;
}
