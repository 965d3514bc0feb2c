#pragma once
// The execute controller of the set conversions: besides the current item's
// progress, each item's result goes to a batch outputer, in the item grid
// when the convert page has one, else on the page's overall progress.

#include <memory>

#include "transfer/run/BatchOutputer.h"
#include "wizard/run/ConvertSessionExecuteController.h"

class TNItemConvertExecuteUIPackage;

class TNItemConvertSessionExecuteController : public TConvertSessionExecuteController {
 public:
  // Raises "Cast Error: TPartUIPackage to TNItemConvertExecuteUIPackage,
  // Real type: <class>" for another package. The session is set before.
  void BindUIPackage(TPartUIPackage* APackage) override;

  TNItemConvertExecuteUIPackage* ExecutePackage = nullptr;
  std::unique_ptr<TBatchOutputer> BatchOutputer;

 private:
  void CreateBatchOutputer();
};
