/*
 * Moves the file name and encoding between the file view and the options model. BindUIPackage
 * makes the view that both copy methods use, and SetModel supplies the options, so both must have
 * run before a load or save.
 */
#include "wizard/filedest/DestFileController.h"

#include "foundation/RttiUtil.h"
#include "wizard/filedest/DestFileOptions.h"
#include "wizard/filedest/DestFileUIPackage.h"
#include "wizard/filedest/DestFileView.h"

void TDestFileController::SaveOptions() {
  // Without an edit GetFileName gives "", which would wipe the configured file.
  if (FileView->FileEdit) Options->DestFile = FileView->GetFileName();
  Options->Encoding = FileView->GetEncoding();
}

void TDestFileController::LoadOptions() {
  View->DetachEvents();
  FileView->SetFileName(Options->DestFile);
  FileView->SelectEncoding(Options->Encoding);
  View->RestoreEvents();
}

void TDestFileController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TDestFileUIPackage>(APackage);
  auto view = std::make_unique<TDestFileView>(*package);
  FileView = view.get();
  View = std::move(view);
  // Options is still null when the view is bound before the model.
  if (Options && Options->DestFile.isEmpty()) Options->DestFile = FileView->GetFileName();
}

void TDestFileController::SetModel(TDataConvertModel* AModel) {
  TDataConvertController::SetModel(AModel);
  Options = TRttiUtil::CastObject<TDataConvertModel, TDestFileOptions>(AModel);
}
