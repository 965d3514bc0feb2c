#include "transfer/write/DBWriter.h"

#include "transfer/write/SqlCreator.h"
#include "transfer/write/TableStruct.h"

TDBWriter::TDBWriter() : FSqlCreator(std::make_unique<TSqlCreator>()) {}

TDBWriter::~TDBWriter() = default;

QStringList TDBWriter::FieldNames() {
  return FTableStruct ? FTableStruct->FieldNames : QStringList();
}

bool TDBWriter::NeedReadSourceSample() {
  return FTableStruct && FTableStruct->HasAutoDetectDateFormat();
}

void TDBWriter::ReadSourceSample(const QList<QStringList>& ARows) {
  if (FTableStruct) FTableStruct->ReadSourceSample(ARows);
}

void TDBWriter::SetTableStruct(TTableStruct* AStruct) {
  FTableStruct = AStruct;
  FSqlCreator->SetTableStruct(AStruct);
}

QString TDBWriter::GetLoadType() const {
  return FTableStruct ? FTableStruct->LoadType : QString();
}

void TDBWriter::SetSourceFieldCount(int ACount) {
  FSqlCreator->SetSourceFieldCount(ACount);
}
