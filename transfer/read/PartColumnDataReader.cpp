#include "transfer/read/PartColumnDataReader.h"

#include "platform/runtime/SysUtils.h"

namespace {

constexpr int NoSourceColumn = -1;

}  // namespace

int TPartColumnDataReader::InnerColumn(int AIndex) const {
  // Read as numbers once, not for every value of every row.
  if (FInnerColumns.empty() && !FColumns->isEmpty()) {
    std::vector<int> columns;
    columns.reserve(size_t(FColumns->size()));
    for (const QString& column : *FColumns) columns.push_back(StrToInt(column));
    FInnerColumns = std::move(columns);
  }
  return FInnerColumns.at(size_t(AIndex));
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

TRowValue TPartColumnDataReader::FilteredRowValue(int AIndex) {
  const int column = InnerColumn(AIndex);
  return column == NoSourceColumn ? TRowValue(QStringLiteral("")) : FInner->FilteredRowValue(column);
}

TRowValue TPartColumnDataReader::RowValue(int AIndex) {
  const int column = InnerColumn(AIndex);
  return column == NoSourceColumn ? TRowValue(QStringLiteral("")) : FInner->RowValue(column);
}

int TPartColumnDataReader::FieldCount() {
  return int(FColumns->size());
}
