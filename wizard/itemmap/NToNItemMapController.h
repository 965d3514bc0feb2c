#pragma once
// The item map of a many-to-many conversion: the grid's source, destination
// and fields columns, each a sub-controller made for the conversion's types
// over the same model and package. A change of either set refills or
// rematches the grid and gives every row its default field map; after a run
// the grid shows the tables the run created.

#include <memory>

#include "wizard/itemmap/ItemMapController.h"

class TConvertTypeOptions;
class TItemMapDestColumnController;
class TItemMapFiledsConfigColumnController;
class TItemMapSourceColumnController;
class TItemMapUIPackage;
class TNToNItemMapOptions;

class TNToNItemMapController : public TItemMapController {
 public:
  explicit TNToNItemMapController(const TConvertTypeOptions& AOptions);
  ~TNToNItemMapController() override;

  // Raises "Cast Error: TDataConvertModel to TNToNItemMapOptions, Real type:
  // <class>" for another model.
  void SetModel(TDataConvertModel* AModel) override;
  // Raises "Cast Error: TPartUIPackage to TItemMapUIPackage, Real type:
  // <class>" for another package.
  void InitUIForSubControllers() override;
  void SourceChanged() override;
  void DestChanged() override;
  void AfterRun() override;

  TItemMapUIPackage* ItemMapPackage = nullptr;
  TNToNItemMapOptions* Options = nullptr;
  const std::unique_ptr<TItemMapSourceColumnController> SourceColumnController;
  const std::unique_ptr<TItemMapDestColumnController> DestColumnController;
  const std::unique_ptr<TItemMapFiledsConfigColumnController> FieldsColumnController;

 private:
  // The grid into the model's pairs, as a save does.
  void SaveGrid();
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};
