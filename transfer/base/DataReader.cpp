#include "transfer/base/DataReader.h"

int TDataReader::RowIndex() const {
  return FRowIndex;
}

QString TDataReader::PositionText() const {
  return PositionTextOf(RowIndex());
}

QString TDataReader::PositionTextOf(int ARowIndex) const {
  return QStringLiteral(" Row ") + QString::number(ARowIndex);
}

bool TDataReader::HasHeader() const {
  return FHasHeader;
}

QString TDataReader::Description() {
  return QStringLiteral("DataReader class ") + ClassNameOf(typeid(*this)) + QStringLiteral("\r\n Desc: ") + Desc();
}

void TDataReader::OpenFirst(int /*ACount*/) {
  Open();
}

QString TDataReader::FilteredValue(int AIndex) {
  return Value(AIndex);
}

TRowValue TDataReader::FilteredRowValue(int AIndex) {
  return FilteredValue(AIndex);
}

TRowValue TDataReader::RowValue(int AIndex) {
  return Value(AIndex);
}

bool TDataReader::IsCountUnknown() {
  return false;
}
