#pragma once
// Copies the checked rows of a source set's item list into its chosen
// items and back.

#include <QStringList>

#include "wizard/framework/DataConvertController.h"

class TSourceItemsOptions;
class TSourceItemsView;

class TSourceItemsController : public TDataConvertController {
 public:
  // The model must be a TSourceItemsOptions.
  void SetModel(TDataConvertModel* AModel) override;
  // Raises "Cast Error: TPartUIPackage to TSourceItemsUIPackage, Real type:
  // <class>" for another package.
  void BindUIPackage(TPartUIPackage* APackage) override;
  // The chosen names checked among the rows.
  void LoadOptions() override;
  void SaveOptions() override;
  // The list shows these names, all checked.
  void FillItems(const QStringList& ANames);

  TSourceItemsOptions* Options = nullptr;
  TSourceItemsView* ItemsView = nullptr;
};
