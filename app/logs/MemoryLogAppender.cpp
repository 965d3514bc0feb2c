#include "app/logs/MemoryLogAppender.h"

#include "foundation/LogUtil.h"

void TMemoryLogAppender::Append(const QString& text) {
  Lines.append(LogTimeStamp() + "\t" + text);
  if (MaxSize == 0) return;
  if (AppendCount > 999) {
    AppendCount = 0;
    const QString whole = Lines.join("\r\n");
    if (whole.size() > MaxSize) Lines = QStringList{"......" + whole.right(MaxSize - 6)};
  } else {
    ++AppendCount;
  }
}

QString TMemoryLogAppender::GetText() const {
  QString text;
  for (const QString& line : Lines) text += line + "\r\n";
  return text;
}
