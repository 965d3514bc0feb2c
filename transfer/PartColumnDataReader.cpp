#include "transfer/PartColumnDataReader.h"

#include "platform/SysUtils.h"

namespace {

constexpr int NoSourceColumn = -1;

}  // namespace

int TPartColumnDataReader::InnerColumn(int AIndex) const {
  return StrToInt(FColumns->at(AIndex));
}

QString TPartColumnDataReader::FieldName(int AIndex) {
  const int column = InnerColumn(AIndex);
  return column == NoSourceColumn ? QStringLiteral("") : FInner->FieldName(column);
}

QString TPartColumnDataReader::Value(int AIndex) {
  const int column = InnerColumn(AIndex);
  return column == NoSourceColumn ? QStringLiteral("") : FInner->Value(column);
}

QString TPartColumnDataReader::FilteredValue(int AIndex) {
  const int column = InnerColumn(AIndex);
  return column == NoSourceColumn ? QStringLiteral("") : FInner->FilteredValue(column);
}

int TPartColumnDataReader::FieldCount() {
  return int(FColumns->size());
}
