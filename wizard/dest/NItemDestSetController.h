#pragma once
// The destination set of a many-to-many conversion: the container part
// (its only sub-controller, whose changes this set announces) and, for
// showing a result, a destination part over the inner options that has no
// page of its own.

#include <memory>

#include "wizard/dest/DestSetController.h"

class TDestController;
class TDestSetContainController;
class TNItemDestSetOptions;

class TNItemDestSetController : public TDestSetController {
 public:
  explicit TNItemDestSetController(const QString& ADestType);
  ~TNItemDestSetController() override;

  // The model must be a TNItemDestSetOptions.
  void SetModel(TDataConvertModel* AModel) override;
  // Raises "Cast Error: TPartUIPackage to TNItemDestSetUIPackage, Real type:
  // <class>" for another package.
  void InitUIForSubControllers() override;
  void SourceChanged() override;
  void ViewResult() override;

  TNItemDestSetOptions* ItemOptions = nullptr;
  const std::unique_ptr<TDestSetContainController> ContainController;
  const std::unique_ptr<TDestController> InnerDestController;
};
