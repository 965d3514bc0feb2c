#include "transfer/options/ConvertMiscOptions.h"

void TConvertMiscOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  auto ini = NewIniWriter(AFileName);
  ini->WriteInteger(ASection, QStringLiteral("ErrorsToAllow"), ErrorsToAllow);
  ini->WriteString(ASection, QStringLiteral("LogFile"), LogFile);
}

void TConvertMiscOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  auto ini = NewIniReader(AFileName);
  ErrorsToAllow = ini->ReadInteger(ASection, QStringLiteral("ErrorsToAllow"), DefaultErrorsToAllow);
  LogFile = ini->ReadString(ASection, QStringLiteral("LogFile"), QString());
}

bool TConvertMiscOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TConvertMiscOptions>(AOther);
  return LogFile == other.LogFile && ErrorsToAllow == other.ErrorsToAllow;
}
