#pragma once
// The controls of a query source: its query controls.

#include <memory>

#include "wizard/source/SourceQueryUIPackage.h"
#include "wizard/source/SourceUIPackage.h"

class TQuerySourceUIPackage : public TSourceUIPackage {
 public:
  void BindForm(QWidget* AForm) override { QueryPackage->BindForm(AForm); }

  const std::unique_ptr<TSourceQueryUIPackage> QueryPackage = std::make_unique<TSourceQueryUIPackage>();
};
