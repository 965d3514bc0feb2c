#include "transfer/read/LobConvertOptions.h"

namespace {

const QString KeyExportBlob = QStringLiteral("ExportBlob");
const QString KeyExportClob = QStringLiteral("ExportClob");

}  // namespace

void TLobConvertOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  const auto ini = NewIniWriter(AFileName);
  ini->WriteBool(ASection, KeyExportBlob, ExportBlob);
  ini->WriteBool(ASection, KeyExportClob, ExportClob);
}

void TLobConvertOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  const auto ini = NewIniReader(AFileName);
  ExportBlob = ini->ReadBool(ASection, KeyExportBlob, false);
  ExportClob = ini->ReadBool(ASection, KeyExportClob, false);
}

bool TLobConvertOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TLobConvertOptions>(AOther);
  return ExportClob == other.ExportClob && ExportBlob == other.ExportBlob;
}

void TLobConvertOptions::Assign(const TLobConvertOptions& ASource) {
  ExportClob = ASource.ExportClob;
  ExportBlob = ASource.ExportBlob;
}
