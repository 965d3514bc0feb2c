#pragma once
// How the main window opens its small windows: the launcher, the update
// check and the about box.

#include "platform/runtime/Object.h"

class QWidget;

class TDialogFactory : public TObject {
 public:
  // The launcher, modal.
  void ShowStartTask();
  // The launcher when the setting asks for it, once per run.
  void ShowStartTaskOnce();
  // The update check on demand, over AOwner.
  void CheckUpdate(QWidget* AOwner);
  void ShowAbout();

  // The launcher was opened by ShowStartTaskOnce.
  bool LaunchShown = false;
};
