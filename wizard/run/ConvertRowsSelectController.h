#pragma once
// Copies the rows-select controls into the row-window options and back:
// "All" stores 0 rows (the skip value is kept but a run ignores it), "Part"
// the rows and the rows to skip, both rounded to whole numbers.

#include "wizard/framework/DataConvertController.h"
#include "wizard/run/ConvertRowsSelectView.h"

class TConvertRowsSelectOptions;

class TConvertRowsSelectController : public TDataConvertController {
 public:
  void SaveOptions() override;
  // A stored type that is no item of the combo box leaves it as it is.
  void LoadOptions() override;
  // Raises "Cast Error: TPartUIPackage to TConvertRowsSelectUIPackage, Real
  // type: <class>" for another package.
  void BindUIPackage(TPartUIPackage* APackage) override;
  void SetModel(TDataConvertModel* AModel) override;

  TConvertRowsSelectOptions* RowsSelectOptions = nullptr;
  TConvertRowsSelectView* RowsSelectView = nullptr;
};
