#pragma once
// The database-to-database product line: its session kinds and its window.

#include "app/application/DBConvertApp.h"

class TQuenlat : public TDBConvertApp {
 public:
  void RunGUI() override;
  // The Qt application's title is the product's name whatever the
  // executable is called; the message boxes carry it.
  static void InitGUIApplication();
  std::unique_ptr<TSessionObjectFactory> CreateSessionObjectFactory() override;
};
