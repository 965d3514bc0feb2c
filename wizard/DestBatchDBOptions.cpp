/*
 * Keeps the load type of a batch database destination in one INI section and compares two models
 * by it.
 */
#include "wizard/DestBatchDBOptions.h"

#include "wizard/SetSessionKeys.h"

void TDestBatchDBOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  NewIniWriter(AFileName)->WriteString(ASection, SetSessionKeys::LoadType, LoadType);
}

void TDestBatchDBOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  // "0" becomes LoadTypeReplace and "1" LoadTypeAppend; other text, the empty default included,
  // stays as read. SaveToFile then writes the converted value.
  LoadType = NewIniReader(AFileName)->ReadString(ASection, SetSessionKeys::LoadType, QString(""));
  // Sessions of the older numbered form.
  if (LoadType == "0") LoadType = LoadTypeReplace;
  else if (LoadType == "1") LoadType = LoadTypeAppend;
}

bool TDestBatchDBOptions::IsEqual(const TDataConvertModel& AOther) const {
  return LoadType == CastModel<TDestBatchDBOptions>(AOther).LoadType;
}
