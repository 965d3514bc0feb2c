#pragma once
// Copies the SQL editor of a query source into its query options and back.

#include "wizard/framework/DataConvertController.h"

class TSourceQueryOptions;
class TSourceQueryView;

class TSourceQueryController : public TDataConvertController {
 public:
  void SaveOptions() override;
  void LoadOptions() override;
  // Raises "Cast Error: TPartUIPackage to TSourceQueryUIPackage, Real type:
  // <class>" for another package.
  void BindUIPackage(TPartUIPackage* APackage) override;
  void SetModel(TDataConvertModel* AModel) override;

  TSourceQueryOptions* QueryOptions = nullptr;
  TSourceQueryView* QueryView = nullptr;
};
