#pragma once
// Copies the folder controls of a folder container into its folder options
// and back.

#include "wizard/dest/DestController.h"

class TDestFolderOptions;
class TDestFolderView;

class TDestFolderController : public TDestController {
 public:
  void SaveOptions() override;
  void LoadOptions() override;
  // Raises "Cast Error: TPartUIPackage to TDestFolderUIPackage, Real type:
  // <class>" for another package.
  void BindUIPackage(TPartUIPackage* APackage) override;
  void SetModel(TDataConvertModel* AModel) override;
  // The folder's files are the items': nothing to show here.
  void ViewResult() override {}

  TDestFolderOptions* Options = nullptr;
  TDestFolderView* FolderView = nullptr;
};
