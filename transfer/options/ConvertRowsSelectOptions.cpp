#include "transfer/options/ConvertRowsSelectOptions.h"

#include "platform/runtime/SysUtils.h"

void TConvertRowsSelectOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  auto ini = NewIniWriter(AFileName);
  ini->WriteString(ASection, QStringLiteral("LoadRowsType"), LoadRowsType);
  ini->WriteInteger(ASection, QStringLiteral("LoadRows"), LoadRows);
  ini->WriteInteger(ASection, QStringLiteral("SkipRows"), SkipRows);
}

void TConvertRowsSelectOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  auto ini = NewIniReader(AFileName);
  LoadRowsType = ini->ReadString(ASection, QStringLiteral("LoadRowsType"), QString());
  LoadRows = ini->ReadInteger(ASection, QStringLiteral("LoadRows"), 0);
  SkipRows = ini->ReadInteger(ASection, QStringLiteral("SkipRows"), 0);
}

bool TConvertRowsSelectOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TConvertRowsSelectOptions>(AOther);
  return LoadRowsType == other.LoadRowsType && LoadRows == other.LoadRows && SkipRows == other.SkipRows;
}

bool TConvertRowsSelectOptions::IsPartWindow() const {
  return LowerCase(LoadRowsType) == QStringLiteral("part");
}
