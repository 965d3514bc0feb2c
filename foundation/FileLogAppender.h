#pragma once

#include "foundation/LogAppender.h"

// Appends each message as one time-stamped line to a file.
class TFileLogAppender : public TLogAppender {
 public:
  explicit TFileLogAppender(const QString& fileName) : FileName(fileName) {}

  // Nothing is written when FileName is empty.
  void Append(const QString& text) override;

  QString FileName;
};
