#pragma once
// A named logger: hands each message, prefixed with its level tag and a TAB,
// to the appenders attached to it whose level admits it. The logger does not
// own its appenders; their owners detach them before freeing them.

#include <QList>
#include <QString>

#include "foundation/LogAppender.h"

class TLogger {
 public:
  // Appends at the end; the same appender may be added more than once.
  void AddAppender(TLogAppender* appender);
  // Detaches every occurrence of the appender (called before freeing it).
  void RemoveAppender(TLogAppender* appender);

  void Debug(const QString& text) { Log(TLogLevel::Debug, text); }
  void Info(const QString& text) { Log(TLogLevel::Info, text); }
  void Error(const QString& text) { Log(TLogLevel::Error, text); }
  void Log(TLogLevel level, const QString& text);

  // "[error]" + TAB + text, and so on for each level.
  static QString FormatMessage(TLogLevel level, const QString& text);

  QList<TLogAppender*> Appenders;
};
