#include "wizard/dest/DestTableOptions.h"

#include "platform/runtime/IniFile.h"
#include "wizard/keys/SessionKeys.h"

namespace {

// The stored numbers of the write modes are their positions here.
const QStringList NumberedLoadTypes = {LoadTypes::Append, LoadTypes::Replace, LoadTypes::Update, LoadTypes::Upsert};

}  // namespace

void TDestTableOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  const auto ini = NewIniWriter(AFileName);
  ini->WriteString(ASection, SessionKeys::DestTable, DestTable);
  if (LoadType.isEmpty()) LoadType = LoadTypes::Replace;
  const int number = int(NumberedLoadTypes.indexOf(LoadType));
  if (number >= 0) ini->WriteInteger(ASection, SessionKeys::LoadType, number);
  if (LoadType == LoadTypes::Update || LoadType == LoadTypes::Upsert)
    ini->WriteString(ASection, SessionKeys::UpdateKey, UpdateKey);
  ini->WriteString(ASection, SessionKeys::SaveToSqlFile, SaveToSqlFile);
  ini->WriteString(ASection, SessionKeys::SqlToSqlEncoding, SqlToSqlEncoding);
}

void TDestTableOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  const auto ini = NewIniReader(AFileName);
  DestTable = ReadStringWithFallback(*ini, ASection, SessionKeys::DestTable, SessionKeys::OldTable);
  const int number = ini->ReadInteger(ASection, SessionKeys::LoadType, 0);
  if (number >= 0 && number < NumberedLoadTypes.size()) LoadType = NumberedLoadTypes.at(number);
  UpdateKey = ini->ReadString(ASection, SessionKeys::UpdateKey, QString(""));
  SaveToSqlFile = ini->ReadString(ASection, SessionKeys::SaveToSqlFile, QString(""));
  SqlToSqlEncoding = ini->ReadString(ASection, SessionKeys::SqlToSqlEncoding, QString(""));
}

bool TDestTableOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TDestTableOptions>(AOther);
  return DestTable == other.DestTable && LoadType == other.LoadType && UpdateKey == other.UpdateKey &&
         SaveToSqlFile == other.SaveToSqlFile && SqlToSqlEncoding == other.SqlToSqlEncoding;
}
