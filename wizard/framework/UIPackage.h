#pragma once
// The base of all UI packages: a package finds the controls of its part on a
// page form by their component names.

#include "platform/runtime/Object.h"

class QWidget;

class TUIPackage : public TObject {
 public:
  virtual void BindForm(QWidget* AForm);
};
