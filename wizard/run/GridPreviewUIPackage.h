#pragma once
// The preview grid of the summary page.

#include <QTableWidget>

#include "wizard/framework/PartUIPackage.h"

class TGridPreviewUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QTableWidget* grdPreview = nullptr;
};
