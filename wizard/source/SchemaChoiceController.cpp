#include "wizard/source/SchemaChoiceController.h"

#include <QApplication>

#include "foundation/RttiUtil.h"
#include "wizard/source/SchemaChoiceOptions.h"
#include "wizard/source/SchemaChoiceUIPackage.h"
#include "wizard/source/SourceItemsController.h"
#include "wizard/source/SourceSchemaController.h"

TSchemaChoiceController::TSchemaChoiceController()
    : SchemaController(std::make_unique<TSourceSchemaController>()),
      ItemsController(std::make_unique<TSourceItemsController>()) {
  SubControllers = {SchemaController.get(), ItemsController.get()};
  SchemaController->OnChange = [this](QObject*) { SchemaChanged(); };
  ItemsController->OnChange = [this](QObject* ASender) { ViewChanged(ASender); };
}

TSchemaChoiceController::~TSchemaChoiceController() = default;

void TSchemaChoiceController::SetModel(TDataConvertModel* AModel) {
  TDataConvertController::SetModel(AModel);
  Options = TRttiUtil::CastObject<TDataConvertModel, TSchemaChoiceOptions>(AModel);
  SchemaController->SetModel(Options->SchemaOptions.get());
  ItemsController->SetModel(Options->ItemsOptions.get());
  FillItemsIfReady();
}

void TSchemaChoiceController::InitUIForSubControllers() {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TSchemaChoiceUIPackage>(UIPackage);
  SchemaController->SetUIPackage(package->SchemaPackage.get());
  ItemsController->SetUIPackage(package->ItemsPackage.get());
  FillItemsIfReady();
}

void TSchemaChoiceController::LoadOptions() {
  FillItemsIfReady();
}

void TSchemaChoiceController::SchemaChanged() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    Options->SchemaOptions->RefreshTableList();
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  ItemsController->FillItems(Options->SchemaOptions->TableList.Items());
}

void TSchemaChoiceController::FillItemsIfReady() {
  if (!UIPackage || !Options || !ItemsController->View) return;
  ItemsController->FillItems(Options->SchemaOptions->TableList.Items());
}
