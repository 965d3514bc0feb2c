#include "foundation/CryptUtil.h"

#include "foundation/DESUnit.h"
#include "foundation/MD5Unit.h"
#include "foundation/MyIniFile.h"
#include "foundation/SystemUtil.h"

const char* const DefaultPassPhrase = "31415";
const char* const PassPhraseSection = "Logon";
const char* const PassPhraseKey = "PassPhrase";

namespace {

// Built whenever it is needed and never kept.
QString KeyText() {
  return MD5String(GetPassPhrase());
}

}  // namespace

QString GetPassPhrase() {
  const TMyIniFile config(GetConfigIniPath());
  const QString value = config.ReadString(PassPhraseSection, PassPhraseKey, QString());
  return value.isEmpty() ? QString::fromLatin1(DefaultPassPhrase) : value;
}

QString EncryptPassword(const QString& password) {
  return DESEncryptToHex(password, KeyText());
}

QString DecryptPassword(const QString& text) {
  return DESDecryptFromHex(text, KeyText());
}
