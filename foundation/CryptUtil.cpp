#include "foundation/CryptUtil.h"

#include "foundation/DESUnit.h"
#include "foundation/MD5Unit.h"
#include "foundation/MyIniFile.h"
#include "foundation/SystemUtil.h"

const char* const DefaultPassPhrase = "31415";
const char* const PassPhraseSection = "Logon";
const char* const PassPhraseKey = "PassPhrase";
const char* const Utf8PasswordMarker = "UTF8:";

namespace {

// Built whenever it is needed and never kept.
QString KeyText() {
  return MD5String(GetPassPhrase());
}

bool FitsOneByteForm(const QString& password) {
  for (const QChar c : password)
    if (c.unicode() > 0xFF) return false;
  return true;
}

}  // namespace

QString GetPassPhrase() {
  const TMyIniFile config(GetConfigIniPath());
  const QString value = config.ReadString(PassPhraseSection, PassPhraseKey, QString());
  return value.isEmpty() ? QString::fromLatin1(DefaultPassPhrase) : value;
}

// The cipher works on characters that stand for bytes: Latin-1 turns the
// UTF-8 bytes into such characters and back without loss.
QString EncryptPassword(const QString& password) {
  if (FitsOneByteForm(password)) return DESEncryptToHex(password, KeyText());
  return QLatin1String(Utf8PasswordMarker) + DESEncryptToHex(QString::fromLatin1(password.toUtf8()), KeyText());
}

QString DecryptPassword(const QString& text) {
  const QLatin1String marker(Utf8PasswordMarker);
  if (!text.startsWith(marker)) return DESDecryptFromHex(text, KeyText());
  return QString::fromUtf8(DESDecryptFromHex(text.mid(marker.size()), KeyText()).toLatin1());
}
