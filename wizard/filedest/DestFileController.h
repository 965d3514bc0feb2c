#pragma once
// Copies the file controls of a file destination into its file options and
// back. A destination that names no file yet takes the one the edit shows.

#include "wizard/framework/DataConvertController.h"

class TDestFileOptions;
class TDestFileView;

class TDestFileController : public TDataConvertController {
 public:
  void SaveOptions() override;
  void LoadOptions() override;
  // Raises "Cast Error: TPartUIPackage to TDestFileUIPackage, Real type:
  // <class>" for another package.
  void BindUIPackage(TPartUIPackage* APackage) override;
  void SetModel(TDataConvertModel* AModel) override;

  TDestFileOptions* Options = nullptr;
  TDestFileView* FileView = nullptr;
};
