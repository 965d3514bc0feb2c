#pragma once
// The schema controls of a table destination: the schema combo with its
// label, and the schema's table list where the page has one (the table-set
// destination page).

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include "wizard/framework/PartUIPackage.h"

class TDestSchemaUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QLabel* lblDestSchema = nullptr;
  QComboBox* cbbDestSchema = nullptr;
  QTableWidget* grdTableList = nullptr;
};
