#include "wizard/filedest/FolderContainController.h"

#include "foundation/RttiUtil.h"
#include "wizard/filedest/DestFolderController.h"
#include "wizard/filedest/FileExportController.h"
#include "wizard/filedest/FolderContainOptions.h"
#include "wizard/filedest/FolderContainUIPackage.h"
#include "wizard/framework/ConvertPartFactory.h"

TFolderContainController::TFolderContainController(const QString& AFileType)
    : FileType(AFileType),
      FolderController(std::make_unique<TDestFolderController>()),
      ExportController(ConvertPartFactory()->NewFileExportController(AFileType)) {
  SubControllers = {FolderController.get(), ExportController.get()};
  FolderController->OnChange = [this](QObject* ASender) { ViewChanged(ASender); };
  ExportController->OnChange = [this](QObject* ASender) { ViewChanged(ASender); };
}

TFolderContainController::~TFolderContainController() = default;

void TFolderContainController::SetModel(TDataConvertModel* AModel) {
  TDestSetContainController::SetModel(AModel);
  Options = TRttiUtil::CastObject<TDataConvertModel, TFolderContainOptions>(AModel);
  FolderController->SetModel(Options->DestFolderOptions.get());
  ExportController->SetModel(Options->ExportOptions.get());
}

void TFolderContainController::InitUIForSubControllers() {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TFolderContainUIPackage>(UIPackage);
  FolderController->SetUIPackage(package->FolderPackage.get());
  ExportController->SetUIPackage(package->ExportPackage.get());
}

void TFolderContainController::SourceChanged() {
  ExportController->SourceChanged();
}
