#pragma once
// The main window's workspace: its form manager, for whoever works with
// the open windows.

#include "platform/runtime/Object.h"

class TFormManager;

class TWorkspace : public TObject {
 public:
  // Not owned.
  explicit TWorkspace(TFormManager* AFormManager) : FormManager(AFormManager) {}

  TFormManager* const FormManager;
};
