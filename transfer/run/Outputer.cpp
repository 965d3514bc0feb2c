#include "transfer/run/Outputer.h"

#include "foundation/LogUtil.h"

void TOutputer::Output(const QString& AText) {
  if (!FOutputFile.isEmpty()) WriteLogLine(FOutputFile, AText);
}
