/*
 * Drives the item map grid of a many-to-many conversion through three column controllers, for the
 * source, the destination and the field map. The factory makes them by the source and destination
 * types, and all three are given the same model and UI package. When either side changes, the
 * columns are refreshed, the grid is saved and the field map controller is told last.
 */
#include "wizard/NToNItemMapController.h"

#include <QTableWidget>

#include "foundation/RttiUtil.h"
#include "transfer/ConvertTypeOptions.h"
#include "wizard/ConvertSessionObjectFactory.h"
#include "wizard/ItemMapDestColumnController.h"
#include "wizard/ItemMapFiledsConfigColumnController.h"
#include "wizard/ItemMapSourceColumnController.h"
#include "wizard/ItemMapUIPackage.h"
#include "wizard/NToNItemMapOptions.h"
#include "wizard/TableItemMapDestColumnView.h"

namespace {

// The cast runs while AController still owns the object, so an exception from it would free the
// object. Ownership moves to the typed pointer afterwards.
template <typename T>
std::unique_ptr<T> Cast(std::unique_ptr<TDataConvertController> AController) {
  T* typed = TRttiUtil::CastObject<TDataConvertController, T>(AController.get());
  AController.release();
  return std::unique_ptr<T>(typed);
}

}  // namespace

TNToNItemMapController::TNToNItemMapController(const TConvertTypeOptions& AOptions)
    : SourceColumnController(Cast<TItemMapSourceColumnController>(
          ConvertSessionObjectFactory()->NewItemMapSourceColumnController(AOptions.SourceType))),
      DestColumnController(Cast<TItemMapDestColumnController>(
          ConvertSessionObjectFactory()->NewItemMapDestColumnController(AOptions.DestType))),
      FieldsColumnController(Cast<TItemMapFiledsConfigColumnController>(
          ConvertSessionObjectFactory()->NewItemMapFiledsConfigColumnController(AOptions.DestType))) {
  // These are borrowed pointers to objects the three members own. The list lets SetModel and
  // InitUIForSubControllers treat them alike.
  SubControllers = {SourceColumnController.get(), DestColumnController.get(), FieldsColumnController.get()};
  // Only the table variant is given this hook, which lets it have the grid saved through this
  // controller.
  if (auto* fields = dynamic_cast<TTableItemMapFiledsConfigColumnController*>(FieldsColumnController.get()))
    fields->BeforeRowEdit = [this] { SaveGrid(); };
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
  // A destination the user picks gets the default field map of its table:
  // the map kept for the row belonged to the one before.
  auto* fields = dynamic_cast<TTableItemMapFiledsConfigColumnController*>(FieldsColumnController.get());
  // Other field map controllers have no default map to remake here, so the grid signal is left
  // unconnected.
  if (!fields) return;
  // The connection's context is the grid, not this controller, so it lasts as long as the grid
  // does. The weak pointer lets the handler notice that the controller is gone, and it is tested
  // before this or fields is touched.
  std::weak_ptr<int> alive = FAlive;
  QObject::connect(ItemMapPackage->grdTables, &QTableWidget::itemChanged, ItemMapPackage->grdTables,
                   [this, fields, alive](QTableWidgetItem* AItem) {
                     if (alive.expired() || AItem->column() != TTableItemMapDestColumnView::DestColumn) return;
                     // The new destination has to be in the options before the default map for the
                     // row is made.
                     SaveGrid();
                     fields->MakeDefaultFieldsMap(AItem->row());
                   });
}

// Stores the source and destination columns; the field map column is not saved here.
void TNToNItemMapController::SaveGrid() {
  SourceColumnController->SaveOptions();
  DestColumnController->SaveOptions();
}

// The source rows are filled before the destination column is told, and both are saved before the
// field map controller reacts.
void TNToNItemMapController::SourceChanged() {
  SourceColumnController->FillFromSourceSet();
  DestColumnController->SourceChanged();
  SaveGrid();
  FieldsColumnController->SourceChanged();
}

// The source rows stay as they are. The field map controller gets the same SourceChanged call as
// for a new source, since a field map depends on both tables.
void TNToNItemMapController::DestChanged() {
  DestColumnController->DestChanged();
  SaveGrid();
  FieldsColumnController->SourceChanged();
}

void TNToNItemMapController::AfterRun() {
  DestColumnController->AfterRun();
}
