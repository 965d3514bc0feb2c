#pragma once
// The source set of the one-to-one conversions: its one source part over
// the set's inner source options, on the set's own package (in these
// conversions the source area's package is the source part's).

#include <memory>

#include "wizard/source/SourceSetController.h"

class T1ItemSourceSetController : public TSourceSetController {
 public:
  explicit T1ItemSourceSetController(const QString& ASourceType);
  ~T1ItemSourceSetController() override;

  void SetModel(TDataConvertModel* AModel) override;
  void InitUIForSubControllers() override;

  const std::unique_ptr<TSourceController> OwnSourceController;
};
