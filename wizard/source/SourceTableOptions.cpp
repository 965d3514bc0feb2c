#include "wizard/source/SourceTableOptions.h"

#include "wizard/keys/SessionKeys.h"

void TSourceTableOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  NewIniWriter(AFileName)->WriteString(ASection, SessionKeys::SourceTable, SourceTable);
}

void TSourceTableOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  const auto ini = NewIniReader(AFileName);
  SourceTable = ReadStringWithFallback(*ini, ASection, SessionKeys::SourceTable, SessionKeys::OldTable);
}

bool TSourceTableOptions::IsEqual(const TDataConvertModel& AOther) const {
  return SourceTable == CastModel<TSourceTableOptions>(AOther).SourceTable;
}
