#include "wizard/itemmap/NToNItemMapController.h"

#include <QTableWidget>

#include "foundation/RttiUtil.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "wizard/framework/ConvertPartFactory.h"
#include "wizard/itemmap/ItemMapDestColumnController.h"
#include "wizard/itemmap/ItemMapDestColumnView.h"
#include "wizard/itemmap/ItemMapFiledsConfigColumnController.h"
#include "wizard/itemmap/ItemMapSourceColumnController.h"
#include "wizard/itemmap/ItemMapUIPackage.h"
#include "wizard/itemmap/NToNItemMapOptions.h"

TNToNItemMapController::TNToNItemMapController(const TConvertTypeOptions& AOptions)
    : SourceColumnController(ConvertPartFactory()->NewItemMapSourceColumnController(AOptions.SourceType)),
      DestColumnController(ConvertPartFactory()->NewItemMapDestColumnController(AOptions.DestType)),
      FieldsColumnController(ConvertPartFactory()->NewItemMapFiledsConfigColumnController(AOptions.DestType)) {
  SubControllers = {SourceColumnController.get(), DestColumnController.get(), FieldsColumnController.get()};
  FieldsColumnController->BeforeRowEdit = [this] { SaveGrid(); };
}

TNToNItemMapController::~TNToNItemMapController() = default;

void TNToNItemMapController::SetModel(TDataConvertModel* AModel) {
  TItemMapController::SetModel(AModel);
  Options = TRttiUtil::CastObject<TDataConvertModel, TNToNItemMapOptions>(AModel);
  for (TDataConvertController* controller : SubControllers) controller->SetModel(AModel);
}

void TNToNItemMapController::InitUIForSubControllers() {
  ItemMapPackage = TRttiUtil::CastObject<TPartUIPackage, TItemMapUIPackage>(UIPackage);
  for (TDataConvertController* controller : SubControllers) controller->SetUIPackage(ItemMapPackage);
  DestColumnController->GiveColumnPositions(ItemMapPackage->ColumnConfig);
  // A destination the user picks: the pairs follow the grid, and the row's
  // field map is remade for the new table.
  std::weak_ptr<int> alive = FAlive;
  QObject::connect(ItemMapPackage->grdTables, &QTableWidget::itemChanged, ItemMapPackage->grdTables,
                   [this, alive](QTableWidgetItem* AItem) {
                     if (alive.expired() || AItem->column() != TItemMapDestColumnView::DestColumn) return;
                     SaveGrid();
                     FieldsColumnController->RowDestChanged(AItem->row());
                   });
}

void TNToNItemMapController::SaveGrid() {
  SourceColumnController->SaveOptions();
  DestColumnController->SaveOptions();
}

void TNToNItemMapController::SourceChanged() {
  SourceColumnController->FillFromSourceSet();
  DestColumnController->SourceChanged();
  SaveGrid();
  FieldsColumnController->SourceChanged();
}

void TNToNItemMapController::DestChanged() {
  DestColumnController->DestChanged();
  SaveGrid();
  FieldsColumnController->SourceChanged();
}

void TNToNItemMapController::AfterRun() {
  DestColumnController->AfterRun();
}
