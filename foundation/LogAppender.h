#pragma once
// A sink of log lines. Each appender takes the messages whose level is at
// least its own Level.

#include <QString>

// Compared by order. Only debug, info and error have logger entry points.
enum class TLogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Fatal = 4 };

class TLogAppender {
 public:
  virtual ~TLogAppender() = default;

  // Takes one message that already carries its level tag.
  virtual void Append(const QString& text) = 0;

  void SetLevelDebug() { Level = TLogLevel::Debug; }
  void SetLevelInfo() { Level = TLogLevel::Info; }
  void SetLevelError() { Level = TLogLevel::Error; }

  TLogLevel Level = TLogLevel::Debug;
};
