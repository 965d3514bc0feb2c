#pragma once
// The preview grid of the summary page.

#include <QTableWidget>

#include "wizard/PartUIPackage.h"

class TGridPreviewUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  QTableWidget* grdPreview = nullptr;
};
