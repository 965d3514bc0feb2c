#pragma once
// The convert page of a many-item conversion: the one-item controls, and the
// per-item results either in an item grid, when the page has one named
// "grdTables", or on an overall progress display.

#include <memory>

#include "wizard/run/ConvertExecuteUIPackage.h"
#include "wizard/run/GridBatchOutputUIPackage.h"
#include "wizard/run/ProgressBatchOutputUIPackage.h"

class TNItemConvertExecuteUIPackage : public TConvertExecuteUIPackage {
 public:
  TNItemConvertExecuteUIPackage();

  void BindForm(QWidget* AForm) override;

  const std::unique_ptr<TGridBatchOutputUIPackage> GridOutputPackage;
  const std::unique_ptr<TProgressBatchOutputUIPackage> ProgressOutputPackage;
  // Which of the two bound the form.
  bool UsesGridOutput = false;
};
