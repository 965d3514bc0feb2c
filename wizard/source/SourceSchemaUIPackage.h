#pragma once
// The schema controls of a table source: the schema combo with its label
// and the "Show Views" box.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "wizard/framework/PartUIPackage.h"

class TSourceSchemaUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QLabel* lblSourceSchema = nullptr;
  QComboBox* cbbSourceSchema = nullptr;
  QCheckBox* chkShowViews = nullptr;
};
