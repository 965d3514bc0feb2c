#include "foundation/Logger.h"

void TLogger::AddAppender(TLogAppender* appender) {
  Appenders.append(appender);
}

void TLogger::RemoveAppender(TLogAppender* appender) {
  Appenders.removeAll(appender);
}

void TLogger::Log(TLogLevel level, const QString& text) {
  QString message;  // built once, for the first appender that takes it
  for (TLogAppender* appender : Appenders) {
    if (level < appender->Level) continue;
    if (message.isNull()) message = FormatMessage(level, text);
    appender->Append(message);
  }
}

QString TLogger::FormatMessage(TLogLevel level, const QString& text) {
  static const char* const tags[] = {"[debug]", "[info]", "[warn]", "[error]", "[fatal]"};
  return QLatin1String(tags[int(level)]) + QLatin1Char('\t') + text;
}
