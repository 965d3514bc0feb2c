#pragma once
// The registry of named loggers. "Global" takes everything; "cmdline" takes
// the lines of a command-line run.

#include <QString>

class TLogger;

class TLog {
 public:
  TLog() = delete;

  // The logger of that name (compared without regard to case), created with
  // no appenders on first use. Loggers live until the program ends.
  static TLogger& GetLogger(const QString& name);
  static TLogger& Global();
};
