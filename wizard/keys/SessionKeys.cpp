#include "wizard/keys/SessionKeys.h"

#include "platform/runtime/IniFile.h"

QString ReadStringWithFallback(const TIniFile& AIni, const QString& ASection, const QString& AKey,
                               const QString& AOldKey) {
  if (AIni.ValueExists(ASection, AKey)) return AIni.ReadString(ASection, AKey, QString(""));
  return AIni.ReadString(ASection, AOldKey, QString(""));
}
