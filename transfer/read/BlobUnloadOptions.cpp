#include "transfer/read/BlobUnloadOptions.h"

namespace {

const QString KeyToSeparateFile = QStringLiteral("ToSeparateFile");
const QString KeyFolderRoot = QStringLiteral("FolderRoot");
const QString KeyFolderFileCount = QStringLiteral("FolderFileCount");
constexpr int DefaultFolderFileCount = 1000;

}  // namespace

void TBlobUnloadOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  TLobConvertOptions::SaveToFile(AFileName, ASection);
  const auto ini = NewIniWriter(AFileName);
  ini->WriteBool(ASection, KeyToSeparateFile, ToSeparateFile);
  ini->WriteString(ASection, KeyFolderRoot, FolderRoot);
  ini->WriteInteger(ASection, KeyFolderFileCount, FolderFileCount);
}

void TBlobUnloadOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  TLobConvertOptions::LoadFromFile(AFileName, ASection);
  const auto ini = NewIniReader(AFileName);
  ToSeparateFile = ini->ReadBool(ASection, KeyToSeparateFile, false);
  FolderRoot = ini->ReadString(ASection, KeyFolderRoot, QStringLiteral(""));
  FolderFileCount = ini->ReadInteger(ASection, KeyFolderFileCount, DefaultFolderFileCount);
}

bool TBlobUnloadOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TBlobUnloadOptions>(AOther);
  return ToSeparateFile == other.ToSeparateFile && FolderRoot == other.FolderRoot &&
         FolderFileCount == other.FolderFileCount && TLobConvertOptions::IsEqual(AOther);
}

void TBlobUnloadOptions::Assign(const TLobConvertOptions& ASource) {
  TLobConvertOptions::Assign(ASource);
  if (const auto* source = dynamic_cast<const TBlobUnloadOptions*>(&ASource)) {
    ToSeparateFile = source->ToSeparateFile;
    FolderRoot = source->FolderRoot;
    FolderFileCount = source->FolderFileCount;
  }
}
