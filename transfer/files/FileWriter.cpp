#include "transfer/files/FileWriter.h"

#include "foundation/FileUtil.h"
#include "foundation/TimeUtil.h"
#include "transfer/options/DestOptions.h"

QStringList TFileWriter::FieldNames() {
  return FFieldNames;
}

QString TFileWriter::Desc() {
  return "To File: " + FExpandedFileName;
}

void TFileWriter::InitBySourceTableStruct(TTableStruct* AStruct) {
  FTableName = AStruct->Table;
  FSourceFieldNames = AStruct->FieldNames;
  FFieldTypes = AStruct->FieldTypes;
}

void TFileWriter::SetOptions(TDestOptions* AOptions) {
  Options = AOptions;
  FFieldNames = AOptions->FieldNames.Items();
}

void TFileWriter::SetFileName(const QString& AName) {
  FFileName = AName;
  FExpandedFileName = AName.contains('#') ? ExpandTimeMacros(AName) : AName;
}

void TFileWriter::SetLiteralFileName(const QString& AName) {
  FFileName = AName;
  FExpandedFileName = AName;
}

void TFileWriter::ForceFileDir() {
  const qsizetype slash = FExpandedFileName.lastIndexOf('/');
  if (slash > 0) CreateNestedDirs(FExpandedFileName.left(slash));
}
