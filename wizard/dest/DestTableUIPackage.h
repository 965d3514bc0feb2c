#pragma once
// The table controls of a table destination: the table combo with its New
// Table and Refresh Tables buttons, the write mode, and the key of Update
// and Upsert with its label. The note on the write mode and the two data
// buttons are optional (no page has the buttons).

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

#include "wizard/framework/PartUIPackage.h"

class TDestTableUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QComboBox* cbbDestTable = nullptr;
  QAbstractButton* btnNewTable = nullptr;
  QAbstractButton* btnRefreshTables = nullptr;
  QComboBox* cbbLoadType = nullptr;
  QLabel* lblUpdateKey = nullptr;
  QComboBox* cbbUpdateKey = nullptr;
  QLabel* lblLoadTypeNote = nullptr;
  QAbstractButton* btnShowTableData = nullptr;
  QAbstractButton* btnShowTableCount = nullptr;
};
