#include "wizard/dest/TableDestController.h"

#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/RttiUtil.h"
#include "wizard/dest/DestSchemaController.h"
#include "wizard/dest/DestTableController.h"
#include "wizard/dest/TableDestOptions.h"
#include "wizard/dest/TableDestUIPackage.h"
#include "wizard/framework/ResultWindow.h"
#include "wizard/framework/SideObjects.h"

TTableDestController::TTableDestController()
    : SchemaController(std::make_unique<TDestSchemaController>()),
      TableController(std::make_unique<TDestTableController>()) {
  SubControllers = {SchemaController.get(), TableController.get()};
  // The table shown is now the new schema's table of that name, or none:
  // either way its columns and the map follow.
  SchemaController->OnChange = [this](QObject* ASender) {
    SaveOptions();
    TableController->SetSchema(*Options->SchemaOptions);
    TableController->ViewChanged(ASender);
  };
  TableController->OnChange = [this](QObject* ASender) { ViewChanged(ASender); };
}

TTableDestController::~TTableDestController() = default;

void TTableDestController::SetModel(TDataConvertModel* AModel) {
  TDestController::SetModel(AModel);
  Options = TRttiUtil::CastObject<TDataConvertModel, TTableDestOptions>(AModel);
  SchemaController->SetModel(Options->SchemaOptions.get());
  TableController->SetModel(Options->TableOptions.get());
}

void TTableDestController::SaveOptions() {
  // The table options keep a copy of the schema.
  Options->SetDestSchema(Options->SchemaOptions->DestSchema);
}

void TTableDestController::InitUIForSubControllers() {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TTableDestUIPackage>(UIPackage);
  SchemaController->SetUIPackage(package->SchemaPackage.get());
  TableController->SetUIPackage(package->TablePackage.get());
  TableController->SetSourceOptions(SourceOptions);
}

void TTableDestController::SetSourceOptions(TSourceOptions* AOptions) {
  TDestController::SetSourceOptions(AOptions);
  TableController->SetSourceOptions(AOptions);
}

void TTableDestController::SourceChanged() {
  TableController->ProposeTable();
}

void TTableDestController::ViewResult() {
  TDBDictionary* dictionary = RequireTargetDBObjectFactory().GetDBDictionary();
  ShowResultWindow(dictionary->GetSelectAllSql(Options->GetDestSchema(), Options->GetDestTable()));
}
