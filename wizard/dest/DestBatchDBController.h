#pragma once
// Copies the write mode of a table-set destination between its radio group
// and its options.

#include "wizard/framework/DataConvertController.h"

class TDestBatchDBOptions;
class TDestBatchDBView;

class TDestBatchDBController : public TDataConvertController {
 public:
  // The model must be a TDestBatchDBOptions.
  void SetModel(TDataConvertModel* AModel) override;
  // Raises "Cast Error: TPartUIPackage to TDestBatchDBUIPackage, Real type:
  // <class>" for another package.
  void BindUIPackage(TPartUIPackage* APackage) override;
  void LoadOptions() override;
  void SaveOptions() override;

  TDestBatchDBOptions* Options = nullptr;
  TDestBatchDBView* BatchView = nullptr;
};
