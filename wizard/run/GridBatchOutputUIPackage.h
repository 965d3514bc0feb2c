#pragma once
// Per-item results of a many-item run written into the item grid.

#include <QTableWidget>

#include "wizard/ItemMapColumnConfig.h"
#include "wizard/PartUIPackage.h"

class TGridBatchOutputUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QTableWidget* grdTables = nullptr;
  // The item map's column configuration, not owned.
  TItemMapColumnConfig* ColumnConfig = nullptr;
};
