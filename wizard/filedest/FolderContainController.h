#pragma once
// The folder container part: the folder sub-part and the export sub-part of
// the file type (made by the session object factory) over a
// TFolderContainOptions. A change of either is told to the owner; a new
// source goes to the export part.

#include <QString>
#include <memory>

#include "wizard/dest/DestSetContainController.h"

class TDestFolderController;
class TFileExportController;
class TFolderContainOptions;

class TFolderContainController : public TDestSetContainController {
 public:
  explicit TFolderContainController(const QString& AFileType);
  ~TFolderContainController() override;

  void SetModel(TDataConvertModel* AModel) override;
  // Raises "Cast Error: TPartUIPackage to TFolderContainUIPackage, Real
  // type: <class>" for another package.
  void InitUIForSubControllers() override;
  void SourceChanged() override;

  const QString FileType;
  TFolderContainOptions* Options = nullptr;
  const std::unique_ptr<TDestFolderController> FolderController;
  const std::unique_ptr<TFileExportController> ExportController;
};
