#pragma once
// Adds the two modal windows of a conversion program: the scheduled tasks
// and the in-memory debug log.

#include "app/mainwindow/MDIFormManager.h"

class TConvertFormManager : public TMDIFormManager {
 public:
  using TMDIFormManager::TMDIFormManager;

  // The "Task Scheduler" window, modal.
  void ShowTaskList();
  // The "Log" window with the debug log's text, modal.
  void ShowLog();
};
