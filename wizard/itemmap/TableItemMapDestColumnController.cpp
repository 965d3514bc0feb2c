#include "wizard/itemmap/TableItemMapDestColumnController.h"

#include <QTableWidget>

#include "foundation/RttiUtil.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/options/SourceSetOptions.h"
#include "wizard/dest/NItemDestSetOptions.h"
#include "wizard/dest/SchemaContainOptions.h"
#include "wizard/itemmap/ItemMapUIPackage.h"
#include "wizard/itemmap/NToNItemMapOptions.h"
#include "wizard/itemmap/TableItemMapDestColumnView.h"

void TTableItemMapDestColumnController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TItemMapUIPackage>(APackage);
  auto view = std::make_unique<TTableItemMapDestColumnView>(*package);
  DestView = view.get();
  View = std::move(view);
  TSourceOptions* source = ItemMapOptions && ItemMapOptions->SourceSet ? ItemMapOptions->SourceSet->SourceOptions() : nullptr;
  DestView->StripFileParts = source && source->IsFileSource();
  DestView->InitColumns();
  using V = TTableItemMapDestColumnView;
  if (HideDestColumn) HideColumn(V::DestColumn, V::SourceColumn, V::FieldsColumn);
  if (HideFieldsColumn) HideColumn(V::FieldsColumn, V::SourceColumn, V::ResultColumn);
}

void TTableItemMapDestColumnController::HideColumn(int AColumn, int ALeft, int ARight) {
  QTableWidget* grid = DestView->Grid;
  const int half = int(grid->columnWidth(AColumn) / 2.0 + 0.5);
  grid->setColumnHidden(AColumn, true);
  grid->setColumnWidth(ALeft, grid->columnWidth(ALeft) + half);
  grid->setColumnWidth(ARight, grid->columnWidth(ARight) + half);
}

void TTableItemMapDestColumnController::LoadOptions() {
  DestView->ShowItems(ItemMapOptions->Items);
}

void TTableItemMapDestColumnController::SaveOptions() {
  DestView->ReadItems(ItemMapOptions->Items);
}

void TTableItemMapDestColumnController::SourceChanged() {
  DestView->AutoMatchDestTables();
}

void TTableItemMapDestColumnController::DestChanged() {
  auto* destSet = TRttiUtil::CastObject<TDestSetOptions, TNItemDestSetOptions>(ItemMapOptions->DestSet);
  auto* contain = TRttiUtil::CastObject<TDestSetContainOptions, TSchemaContainOptions>(destSet->ContainOptions());
  QStringList choices = contain->TableList.Items();
  choices.append(ToBeCreatedItem);
  DestView->SetDestChoices(choices);
  DestView->AutoMatchDestTables();
}

void TTableItemMapDestColumnController::AfterRun() {
  const TItemMapItems& items = ItemMapOptions->Items;
  QTableWidget* grid = DestView->Grid;
  for (int row = 0; row < grid->rowCount(); ++row) {
    if (!IsToBeCreated(DestView->GetDestName(row))) continue;
    const QString source = grid->item(row, TTableItemMapDestColumnView::SourceColumn)
                               ? grid->item(row, TTableItemMapDestColumnView::SourceColumn)->text()
                               : QString();
    for (const TItemMapItem& item : items)
      if (item.Selected && SameText(item.SourceItem, source) && !item.DestItem.isEmpty() && !IsToBeCreated(item.DestItem))
        DestView->SetDestName(row, item.DestItem);
  }
}
