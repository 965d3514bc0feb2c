#include "dbaccess/settings/ServerWaitSettings.h"

#include <QFileInfo>

#include "foundation/MyIniFile.h"
#include "foundation/SystemUtil.h"
#include "platform/db/engine/ServerWait.h"

namespace {

int ReadSilenceLimitMs() {
  const QString fileName = GetConfigIniPath();
  if (!QFileInfo::exists(fileName)) return DefaultSilenceLimitMs;
  const int seconds = TMyIniFile(fileName).ReadInteger(DBAccessSection, SilenceLimitKey, 0);
  if (seconds < 1 || seconds * 1000 > MaxSilenceLimitMs) return DefaultSilenceLimitMs;
  return seconds * 1000;
}

}  // namespace

int TServerWaitSettings::SilenceLimitMs() {
  static const int value = ReadSilenceLimitMs();
  return value;
}
