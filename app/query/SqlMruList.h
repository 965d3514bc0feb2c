#pragma once
// The recent SQL files, kept in the registry store only, under
// "Software\Korvanta\Tandrel\SqlFileList" (the program adds to the list
// and never shows it).

#include <QString>

#include "platform/runtime/JvMruList.h"

class TSqlMruList {
 public:
  TSqlMruList();
  // Opens the list and puts the file first.
  void Add(const QString& AFileName);
  const TJvMruList& List() const { return FList; }

 private:
  TJvMruList FList;
};
