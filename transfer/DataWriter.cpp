#include "transfer/DataWriter.h"

void TDataWriter::SetValue(int /*AIndex*/, const QString& /*AValue*/) {}

QString TDataWriter::Desc() {
  return QStringLiteral("");
}

bool TDataWriter::NeedInitBySourceTableStruct() {
  return true;
}

void TDataWriter::InitBySourceTableStruct(TTableStruct* /*ASourceStruct*/) {}

bool TDataWriter::NeedReadSourceSample() {
  return false;
}

void TDataWriter::ReadSourceSample(const QList<QStringList>& /*ARows*/) {}

QString TDataWriter::Description() {
  return QStringLiteral("DataWriter class ") + ClassNameOf(typeid(*this)) + QStringLiteral("\r\n Desc: ") + Desc();
}

int TDataWriter::FieldCount() {
  return int(FieldNames().size());
}
