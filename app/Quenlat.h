#pragma once
// The database-to-database product line: its session kinds, its window,
// and dates read as text.

#include "app/DBConvertApp.h"

class TQuenlat : public TDBConvertApp {
 public:
  void RunGUI() override;
  std::unique_ptr<TSessionObjectFactory> CreateSessionObjectFactory() override;
  bool ReadDateTimeAsText() const override { return true; }
};
