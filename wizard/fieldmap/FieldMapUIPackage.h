#pragma once
// The field-map controls: the grid of source columns and destination
// fields with its Select All and Select None buttons, and an optional
// "map columns" check box (no page of this product has one).

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>

#include "wizard/framework/PartUIPackage.h"

class TFieldMapUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QCheckBox* cbMapColumns = nullptr;
  QTableWidget* grdFields = nullptr;
  QPushButton* btnSelectAll = nullptr;
  QPushButton* btnSelectNone = nullptr;
};
