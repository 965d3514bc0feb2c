#include "wizard/dest/DestBatchDBOptions.h"

#include "wizard/dest/DestTableOptions.h"
#include "wizard/keys/SessionKeys.h"

void TDestBatchDBOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  NewIniWriter(AFileName)->WriteString(ASection, SessionKeys::LoadType, LoadType);
}

void TDestBatchDBOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  LoadType = NewIniReader(AFileName)->ReadString(ASection, SessionKeys::LoadType, QString(""));
  // Sessions of the older numbered form.
  if (LoadType == "0") LoadType = LoadTypes::Replace;
  else if (LoadType == "1") LoadType = LoadTypes::Append;
}

bool TDestBatchDBOptions::IsEqual(const TDataConvertModel& AOther) const {
  return LoadType == CastModel<TDestBatchDBOptions>(AOther).LoadType;
}
