/*
 * Moves the folder and encoding between the folder view and the options model. The view comes from
 * BindUIPackage and the options from SetModel; loading and saving use both without a null check.
 */
#include "wizard/filedest/DestFolderController.h"

#include "foundation/RttiUtil.h"
#include "wizard/filedest/DestFolderOptions.h"
#include "wizard/filedest/DestFolderUIPackage.h"
#include "wizard/filedest/DestFolderView.h"

void TDestFolderController::SaveOptions() {
  Options->DestFolder = FolderView->GetFolder();
  Options->Encoding = FolderView->GetEncoding();
}

void TDestFolderController::LoadOptions() {
  // Detached during the fill so that setting the two controls is not reported as a user's change.
  View->DetachEvents();
  FolderView->SetFolder(Options->DestFolder);
  FolderView->SelectEncoding(Options->Encoding);
  View->RestoreEvents();
}

void TDestFolderController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TDestFolderUIPackage>(APackage);
  auto view = std::make_unique<TDestFolderView>(*package);
  // View owns the object; FolderView is a typed pointer to the same one and is valid only as long
  // as View keeps it.
  FolderView = view.get();
  View = std::move(view);
}

void TDestFolderController::SetModel(TDataConvertModel* AModel) {
  TDestController::SetModel(AModel);
  Options = TRttiUtil::CastObject<TDataConvertModel, TDestFolderOptions>(AModel);
}
