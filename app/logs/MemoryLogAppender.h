#pragma once
// A log appender that keeps its lines in memory, cut to a size limit.

#include <QStringList>

#include "foundation/LogAppender.h"

class TMemoryLogAppender : public TLogAppender {
 public:
  // Keeps "yyyy-mm-dd hh:mm:ss:zzz" TAB text. Every 1,001st line checks the
  // size: a text longer than MaxSize is cut to its last MaxSize characters,
  // the first six replaced by "......".
  void Append(const QString& text) override;
  // The kept lines, each ended by CR LF.
  QString GetText() const;
  void Clear() { Lines.clear(); }

  QStringList Lines;
  int MaxSize = 0;  // characters of the whole text; 0 means no limit
  int AppendCount = 0;
};
