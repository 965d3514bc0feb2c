#include "transfer/read/DBReadSettings.h"

#include <QFileInfo>

#include "foundation/MyIniFile.h"
#include "foundation/SystemUtil.h"

namespace {

int ReadReadBuffer() {
  const QString fileName = GetConfigIniPath();
  if (!QFileInfo::exists(fileName)) return DefaultReadBuffer;
  const TMyIniFile ini(fileName);
  const int value = ini.ReadInteger(DBReadSection, ReadBufferKey, DefaultReadBuffer);
  if (value != DefaultReadBuffer) return value;
  return ini.ReadInteger(UnloadSection, ReadBufferKey, DefaultReadBuffer);
}

}  // namespace

int TDBReadSettings::ReadBuffer() {
  static const int value = ReadReadBuffer();
  return value;
}
