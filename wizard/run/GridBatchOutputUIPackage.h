#pragma once
// Per-item results of a many-item run written into the item grid.

#include <QTableWidget>

#include "wizard/framework/PartUIPackage.h"
#include "wizard/itemmap/ItemMapColumnConfig.h"

class TGridBatchOutputUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QTableWidget* grdTables = nullptr;
  // The item map's column configuration, not owned.
  TItemMapColumnConfig* ColumnConfig = nullptr;
};
