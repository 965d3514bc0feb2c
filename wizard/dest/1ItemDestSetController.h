#pragma once
// The destination set of one destination item: its destination part (made
// for the destination type) over the set's inner destination options, on
// the set's own package.

#include <memory>

#include "wizard/dest/DestSetController.h"

class TDestController;

class T1ItemDestSetController : public TDestSetController {
 public:
  explicit T1ItemDestSetController(const QString& ADestType);
  ~T1ItemDestSetController() override;

  void SetModel(TDataConvertModel* AModel) override;
  // The destination part also learns the source set's inner source options.
  void SetSourceSetOptions(TSourceSetOptions* AOptions) override;
  void InitUIForSubControllers() override;
  void SourceChanged() override;
  void ViewResult() override;

  const std::unique_ptr<TDestController> InnerDestController;
};
