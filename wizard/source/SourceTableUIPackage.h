#pragma once
// The table controls of a table source: the table combo with its label, and
// an optional button that would open the table's data (no page has one).

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "wizard/framework/PartUIPackage.h"

class TSourceTableUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QLabel* lblSourceTable = nullptr;
  QComboBox* cbbSourceTable = nullptr;
  QPushButton* btnShowSourceTableData = nullptr;
};
