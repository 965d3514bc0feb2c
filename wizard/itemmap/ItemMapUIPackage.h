#pragma once
// The controls of the item-map page: the item grid and its two selection
// buttons. The package also owns the grid's column configuration.

#include <QPushButton>
#include <QTableWidget>

#include "wizard/framework/PartUIPackage.h"
#include "wizard/itemmap/ItemMapColumnConfig.h"

class TItemMapUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QTableWidget* grdTables = nullptr;
  QPushButton* btnSelectAll = nullptr;
  QPushButton* btnSelectNone = nullptr;
  TItemMapColumnConfig ColumnConfig;
};
