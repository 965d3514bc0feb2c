#include "foundation/LogUtil.h"

#include <QDateTime>
#include <QSet>
#include <cstdio>
#include <mutex>

#include "platform/runtime/DateTimeFormat.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/TextFile.h"

namespace {
std::mutex LogFileLock;
QSet<QString> ReportedFailures;  // guarded by LogFileLock
}  // namespace

QString LogTimeStamp() {
  return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:mm:ss:zzz"), QDateTime::currentDateTime());
}

void WriteLogLine(const QString& fileName, const QString& text) {
  if (fileName.isEmpty()) return;
  std::lock_guard<std::mutex> guard(LogFileLock);
  const QString line = "[" + LogTimeStamp() + "] " + text;
  try {
    TextFile::AppendLine(fileName, line);
  } catch (const Exception& e) {
    if (ReportedFailures.contains(fileName)) return;
    ReportedFailures.insert(fileName);
    std::fprintf(stderr, "Cannot write the log file, its lines are dropped: %s\n", e.what());
  }
}
