#pragma once
// Runs statements that change a database's structure or come from a SQL
// file: the abstract runner.

#include <QString>

#include "platform/runtime/Object.h"

class TSqlExecutor : public TObject {
 public:
  // True when every statement ran; a failing statement raises.
  virtual bool Execute(const QString& sql) = 0;
};
