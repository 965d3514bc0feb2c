#pragma once
// The query source part: its query sub-part over the query options of a
// TQuerySourceOptions. A saved statement reads its sample and tells the
// owner of the part. A query has no item name to show.

#include <memory>

#include "wizard/source/SourceController.h"

class TQuerySourceOptions;
class TSourceQueryController;

class TQuerySourceController : public TSourceController {
 public:
  TQuerySourceController();
  ~TQuerySourceController() override;

  void SetModel(TDataConvertModel* AModel) override;
  // Raises "Cast Error: TPartUIPackage to TQuerySourceUIPackage, Real type:
  // <class>" for another package.
  void InitUIForSubControllers() override;
  // Raises "Abstract Error".
  void SetItemName(const QString& AName) override;

  TQuerySourceOptions* Options = nullptr;
  const std::unique_ptr<TSourceQueryController> QueryController;
};
