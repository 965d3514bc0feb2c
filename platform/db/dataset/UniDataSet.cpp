#include "platform/db/dataset/UniDataSet.h"

#include <limits>

#include "platform/runtime/Exception.h"

TUniDataSet::TUniDataSet() = default;

TUniDataSet::~TUniDataSet() = default;

void TUniDataSet::Close() {
  ReleaseResult();
  DoClose();
}

void TUniDataSet::ReleaseResult() {
  FFields.clear();
  FRows.clear();
  FCursor.reset();
  FCursorDone = false;
  FCut = false;
  FHasRow = false;
  FRowsRead = 0;
  FRecNo = 0;
  FBof = true;
  FEof = true;
}

void TUniDataSet::CutResult() {
  if (FCut) return;
  if (!FCursor || !FKeepRowsWhenCut || FUniDirectional) {
    Close();
    return;
  }
  FCursor.reset();
  FCursorDone = true;
  FCut = true;
}

void TUniDataSet::OpenCursor(std::unique_ptr<DbEngine::TCursor> cursor) {
  ReleaseResult();
  FCursor = std::move(cursor);
  const std::vector<DbEngine::TColumn>& columns = FCursor->Columns();
  FFields.reserve(columns.size());
  for (size_t i = 0; i < columns.size(); ++i)
    FFields.push_back(std::make_unique<TField>(*this, int(i), columns[i]));
  if (FUniDirectional) {
    FHasRow = FetchFromCursor();
  } else {
    const bool all = FProviderOptions.BoolValue(QStringLiteral("FetchAll"), false);
    ReadAhead(all ? std::numeric_limits<qint64>::max() : FFetchRows);
    FHasRow = !FRows.empty();
  }
  FRecNo = FHasRow ? 1 : 0;
  FBof = true;
  FEof = !FHasRow;
}

bool TUniDataSet::FetchFromCursor() {
  if (FCursorDone) return false;
  if (!FCursor->Fetch()) {
    FCursorDone = true;
    return false;
  }
  ++FRowsRead;
  return true;
}

bool TUniDataSet::ReadAhead(qint64 count) {
  bool any = false;
  for (qint64 i = 0; i < count && FetchFromCursor(); ++i) {
    FRows.push_back(DbEngine::CopyRow(*FCursor));
    any = true;
  }
  return any;
}

void TUniDataSet::RequireActive() const {
  if (!Active()) throw Exception("Dataset is not active");
}

void TUniDataSet::RequireBidirectional(const char* operation) const {
  if (FUniDirectional) throw Exception(QString("%1 is not allowed on a forward-only dataset").arg(operation));
}

bool TUniDataSet::FetchMore() {
  RequireActive();
  RequireBidirectional("Fetching ahead");
  const bool wasEmpty = FRows.empty();
  const bool any = ReadAhead(FFetchRows);
  if (any && wasEmpty) {
    FRecNo = 1;
    FEof = false;
  }
  return any;
}

bool TUniDataSet::IsEmpty() const {
  return !Active() || (FRecNo == 0 && FEof);
}

void TUniDataSet::Next() {
  RequireActive();
  if (FEof) return;
  if (FUniDirectional) {
    FHasRow = FetchFromCursor();
    if (FHasRow) {
      ++FRecNo;
      FBof = false;
    } else {
      FEof = true;
    }
    return;
  }
  if (FRecNo < qint64(FRows.size()) || ReadAhead(FFetchRows)) {
    ++FRecNo;
    FBof = false;
  } else {
    FEof = true;
  }
}

void TUniDataSet::Prior() {
  RequireActive();
  RequireBidirectional("Prior");
  FEof = false;
  if (FRecNo <= 1) {
    FBof = true;
    return;
  }
  --FRecNo;
}

void TUniDataSet::First() {
  RequireActive();
  if (FUniDirectional) {
    if (FRecNo <= 1 && FHasRow) return;
    RequireBidirectional("First");
  }
  FRecNo = FRows.empty() ? 0 : 1;
  FBof = true;
  FEof = FRows.empty();
}

void TUniDataSet::Last() {
  RequireActive();
  RequireBidirectional("Last");
  ReadAhead(std::numeric_limits<qint64>::max());
  FRecNo = qint64(FRows.size());
  FBof = FRows.empty();
  FEof = true;
}

qint64 TUniDataSet::RecordCount() const {
  if (!Active()) return 0;
  if (!FCursor) return FRowsRead;
  const qint64 known = FCursor->KnownRowCount();
  return known >= 0 ? known : FRowsRead;
}

DbEngine::TCell TUniDataSet::CurrentCell(int column) const {
  if (FUniDirectional) {
    if (!FHasRow) return {};
    return FCursor->Cell(column);
  }
  const qint64 row = FPeekRow > 0 ? FPeekRow : FRecNo;
  if (row < 1 || row > qint64(FRows.size())) return {};
  return FRows[size_t(row - 1)].Cell(column);
}

TField* TUniDataSet::FindField(const QString& name) {
  for (const auto& field : FFields)
    if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) return field.get();
  return nullptr;
}

TField& TUniDataSet::FieldByName(const QString& name) {
  if (TField* field = FindField(name)) return *field;
  throw Exception("Field '" + name + "' not found");
}

QStringList TUniDataSet::FieldNames() const {
  QStringList names;
  for (const auto& field : FFields) names.append(field->FieldName());
  return names;
}
