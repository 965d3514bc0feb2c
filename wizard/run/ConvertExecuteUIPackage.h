#pragma once
// The convert page of a one-item conversion: the item's progress display and
// the View button.

#include <QPushButton>
#include <memory>

#include "wizard/framework/PartUIPackage.h"
#include "wizard/run/OutputUIPackage.h"

class TConvertExecuteUIPackage : public TPartUIPackage {
 public:
  TConvertExecuteUIPackage();

  // The output package binds the form first, then the View button is found.
  void BindForm(QWidget* AForm) override;
  // The View button reads "View Last" (the many-to-many wizard shows the
  // last item's result).
  void SetViewLastCaption();

  QPushButton* btnView = nullptr;
  const std::unique_ptr<TOutputUIPackage> OutputPackage;
};
