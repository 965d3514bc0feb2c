#pragma once
// The item list of a source set page: the grid of items with an include box
// per row ("grdTableList", else "grdCollectionList"; either may be absent)
// and the Select All / Select None buttons.

#include <QPushButton>
#include <QTableWidget>

#include "wizard/framework/PartUIPackage.h"

class TSourceItemsUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QTableWidget* grdItems = nullptr;
  QPushButton* btnSelectAll = nullptr;
  QPushButton* btnSelectNone = nullptr;
};
