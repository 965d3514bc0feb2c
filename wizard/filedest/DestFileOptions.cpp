/*
 * Stores the file name and encoding in one section of a session file and reads them back, falling
 * back to older keys. Saving writes just the current keys, so a session loaded from the older ones
 * is converted when it is next saved to a section.
 */
#include "wizard/filedest/DestFileOptions.h"

#include "transfer/files/FileWriter.h"
#include "wizard/keys/SessionKeys.h"

QString ReadDestEncoding(const TIniFile& AIni, const QString& ASection) {
  const QString encoding = AIni.ReadString(ASection, SessionKeys::Encoding, QString());
  if (!encoding.isEmpty()) return encoding;
  return AIni.ReadBool(ASection, SessionKeys::OldUseUnicode, false) ? FileEncoding::Unicode : FileEncoding::Ansi;
}

void TDestFileOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  const auto ini = NewIniWriter(AFileName);
  ini->WriteString(ASection, SessionKeys::DestFile, DestFile);
  ini->WriteString(ASection, SessionKeys::Encoding, Encoding);
}

void TDestFileOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  const auto ini = NewIniReader(AFileName);
  DestFile = ini->ReadString(ASection, SessionKeys::DestFile, QString());
  // The older key is read only when the current one is missing or empty, so "DestFile" wins when
  // both are filled.
  if (DestFile.isEmpty()) DestFile = ini->ReadString(ASection, SessionKeys::OldDataFile, QString());
  Encoding = ReadDestEncoding(*ini, ASection);
}

bool TDestFileOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TDestFileOptions>(AOther);
  return DestFile == other.DestFile && Encoding == other.Encoding;
}
