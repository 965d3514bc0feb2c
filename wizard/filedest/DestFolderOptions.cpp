/*
 * Stores the export folder and encoding in one section of a session file and reads them back. The
 * encoding goes through ReadDestEncoding, so folder and file destinations treat older sessions
 * alike.
 */
#include "wizard/filedest/DestFolderOptions.h"

#include "foundation/SystemUtil.h"
#include "wizard/filedest/DestFileOptions.h"
#include "wizard/keys/SessionKeys.h"

// Both the options and the folder view start from this function, which keeps their first values
// equal.
QString DefaultExportFolder() {
  return GetMyDocumentsDir() + "/export_tables";
}

TDestFolderOptions::TDestFolderOptions() : DestFolder(DefaultExportFolder()) {}

void TDestFolderOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  const auto ini = NewIniWriter(AFileName);
  ini->WriteString(ASection, SessionKeys::DestFolder, DestFolder);
  ini->WriteString(ASection, SessionKeys::Encoding, Encoding);
}

void TDestFolderOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  const auto ini = NewIniReader(AFileName);
  // Neither key: the folder stays the default.
  const QString folder = ini->ReadString(ASection, SessionKeys::DestFolder, QString());
  // The older key's default is the current DestFolder, so loading into an object already in use
  // keeps its folder, not necessarily the documents one, when neither key is there.
  DestFolder = folder.isEmpty() ? ini->ReadString(ASection, SessionKeys::OldDataFolder, DestFolder) : folder;
  Encoding = ReadDestEncoding(*ini, ASection);
}

bool TDestFolderOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TDestFolderOptions>(AOther);
  return DestFolder == other.DestFolder && Encoding == other.Encoding;
}
