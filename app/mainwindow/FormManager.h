#pragma once
// What the main window asks of whoever handles its child windows.

#include "platform/runtime/Object.h"

class TFormManager : public TObject {
 public:
  virtual void ActivateForm(int AIndex) = 0;
  virtual int FormCount() const = 0;
  // Closes every child window; false when one refused to close (its user
  // kept it open), which leaves it and those before it open.
  virtual bool CloseAll() = 0;
};
