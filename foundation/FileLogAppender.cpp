#include "foundation/FileLogAppender.h"

#include "foundation/LogUtil.h"

void TFileLogAppender::Append(const QString& text) {
  if (!FileName.isEmpty()) WriteLogLine(FileName, text);
}
