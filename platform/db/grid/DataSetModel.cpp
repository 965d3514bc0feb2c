#include "platform/db/grid/DataSetModel.h"

#include <QBrush>
#include <QFont>
#include <algorithm>
#include <exception>

#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/widgets/CellText.h"
#include "platform/widgets/FormColors.h"

namespace {

bool IsMemoType(TFieldType type) {
  return type == ftMemo || type == ftFmtMemo || type == ftWideMemo || type == ftOraClob;
}

// Binary strings of a size (keys, hashes) read best as their bytes; larger
// binary values by their size.
bool IsShortBinaryType(TFieldType type) {
  return type == ftBytes || type == ftVarBytes;
}

}  // namespace

TDataSetModel::TDataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

TDataSetModel::~TDataSetModel() = default;

void TDataSetModel::SetDataSet(TUniQuery* query) {
  FQuery = query;
  DataSetChanged();
}

bool TDataSetModel::Active() const {
  return FQuery && FQuery->Active();
}

void TDataSetModel::DataSetChanged() {
  beginResetModel();
  FEdits.clear();
  FPosted.clear();
  FNewRows.clear();
  FDeletes.clear();
  FRemoved.clear();
  FTarget = {};
  FResolver = nullptr;
  FResolved = false;
  FEditable = false;
  FReadOnlyReason.clear();
  FRecords = Active() ? int(FQuery->RowsFetched()) : 0;
  FColumns = Active() ? FQuery->FieldCount() : 0;
  FColors = QList<QColor>(FColumns);
  endResetModel();
}

void TDataSetModel::Refresh() {
  if (!Active() || HasPendingUpdates()) return;
  FQuery->Close();
  std::exception_ptr failure;
  try {
    FQuery->Open();
  } catch (...) {
    failure = std::current_exception();
  }
  beginResetModel();
  FPosted.clear();
  FNewRows.clear();
  FRemoved.clear();
  FTarget = {};
  FResolved = !FResolver;
  FEditable = Active() && FResolver;
  if (FResolver) FReadOnlyReason.clear();
  FRecords = Active() ? int(FQuery->RowsFetched()) : 0;
  const int columns = Active() ? FQuery->FieldCount() : 0;
  if (columns != FColumns) FColors = QList<QColor>(columns);
  FColumns = columns;
  endResetModel();
  emit EditabilityChanged();
  if (failure) std::rethrow_exception(failure);
}

void TDataSetModel::SetUpdateTargetResolver(TTargetResolver resolver) {
  FResolver = std::move(resolver);
  FResolved = false;
  FTarget = {};
  FEditable = Active() && FResolver;
  FReadOnlyReason.clear();
  emit EditabilityChanged();
}

void TDataSetModel::SetReadOnlyReason(const QString& reason) {
  FResolver = nullptr;
  FResolved = true;
  FTarget = {};
  FEditable = false;
  FReadOnlyReason = reason;
  emit EditabilityChanged();
}

bool TDataSetModel::ResolveUpdateTarget() {
  if (FResolved) return FEditable;
  FResolved = true;
  TUpdateTarget target;
  QString reason;
  if (FEditable && FResolver(target, reason) && !target.KeyColumns.isEmpty() && target.Columns.size() == FColumns) {
    FTarget = target;
  } else {
    FEditable = false;
    FReadOnlyReason = reason;
    emit EditabilityChanged();
  }
  return FEditable;
}

TField& TDataSetModel::Field(int column) const {
  return FQuery->Fields(column);
}

int TDataSetModel::RecordOf(int row) const {
  int record = row - NewRowCount();
  for (int removed : FRemoved) {
    if (removed > record) break;
    ++record;
  }
  return record;
}

int TDataSetModel::RowOfRecord(int record) const {
  return NewRowCount() + record - int(std::distance(FRemoved.begin(), FRemoved.lower_bound(record)));
}

bool TDataSetModel::IsDeleted(int row) const {
  return !IsNewRow(row) && FDeletes.count(RecordOf(row));
}

bool TDataSetModel::RowEditable(int row) const {
  return IsNewRow(row) ? !FNewRows[row].Written : !FDeletes.count(RecordOf(row));
}

bool TDataSetModel::HasPendingUpdates() const {
  return !FEdits.empty() || !FDeletes.empty() ||
         std::any_of(FNewRows.begin(), FNewRows.end(), [](const TNewRow& row) { return !row.Written; });
}

QString TDataSetModel::ReadValue(int record, int column) const {
  QString value;
  // A query closed under the model has nothing left to read.
  if (!Active() || column >= FQuery->FieldCount()) return value;
  FQuery->ReadKeptRow(record + 1, [&] { value = FQuery->Fields(column).AsString(); });
  return value;
}

QString TDataSetModel::ValueText(int row, int column) const {
  if (IsNewRow(row)) {
    const auto value = FNewRows[row].Values.find(column);
    return value != FNewRows[row].Values.end() ? value->second : QString();
  }
  const int record = RecordOf(row);
  for (const auto* rows : {&FEdits, &FPosted}) {
    const auto found = rows->find(record);
    if (found == rows->end()) continue;
    const auto value = found->second.find(column);
    if (value != found->second.end()) return value->second;
  }
  return ReadValue(record, column);
}

TDataSetModel::TShownValue TDataSetModel::ShownValue(int row, int column) const {
  const TFieldType type = Field(column).DataType();
  if (ShowsChangedValues(row)) {
    const QString value = ValueText(row, column);
    if (value.isNull()) return {CellText::NullText(), true};
    return {CellText::FirstLine(value), false};
  }
  TShownValue shown;
  // A query closed under the model has nothing left to show.
  if (!Active() || column >= FQuery->FieldCount()) return shown;
  FQuery->ReadKeptRow(RecordOf(row) + 1, [&] {
    const TField& field = FQuery->Fields(column);
    const TField::TStored stored = field.Stored();
    switch (stored.Kind) {
      case TField::TStored::TKind::Null:
        shown = {CellText::NullText(), true};
        break;
      case TField::TStored::TKind::Blob:
        shown.Text = IsShortBinaryType(type) ? CellText::LeadingHex(stored.Bytes) : CellText::BlobText(stored.Bytes.size());
        break;
      case TField::TStored::TKind::Text:
        // A text stays a text whatever its column declares (a SQLite BLOB
        // column may hold one).
        shown.Text = type == ftBoolean ? field.AsString() : CellText::FirstLineOfUtf8(stored.Bytes);
        break;
      default:
        shown.Text = field.AsString();
        break;
    }
  });
  return shown;
}

bool TDataSetModel::ShowsChangedValues(int row) const {
  return IsNewRow(row) || FEdits.count(RecordOf(row)) || FPosted.count(RecordOf(row));
}

bool TDataSetModel::IsNullValue(int row, int column) const {
  if (ShowsChangedValues(row)) return ValueText(row, column).isNull();
  bool null = false;
  if (Active() && column < FQuery->FieldCount())
    FQuery->ReadKeptRow(RecordOf(row) + 1, [&] { null = FQuery->Fields(column).IsNull(); });
  return null;
}

bool TDataSetModel::ColumnEditable(int column) const {
  const TFieldType type = Field(column).DataType();
  return FEditable && !IsBinaryFieldType(type) && !IsMemoType(type);
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : NewRowCount() + FRecords - int(FRemoved.size());
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FColumns;
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
  if (!Active() || !index.isValid() || index.row() >= rowCount() || index.column() >= FColumns) return {};
  switch (role) {
    case Qt::DisplayRole:
      return ShownValue(index.row(), index.column()).Text;
    case Qt::EditRole:
      return ValueText(index.row(), index.column());
    case Qt::BackgroundRole:
      if (FColors[index.column()].isValid()) return QBrush(FColors[index.column()]);
      return {};
    case Qt::ForegroundRole:
      if (FColors[index.column()].isValid()) return QBrush(ReadableTextColor(FColors[index.column()]));
      if (IsDeleted(index.row()) || IsNullValue(index.row(), index.column())) return QBrush(Qt::gray);
      return {};
    case Qt::FontRole: {
      const bool deleted = IsDeleted(index.row());
      const bool null = IsNullValue(index.row(), index.column());
      if (!deleted && !null) return {};
      QFont font;
      font.setStrikeOut(deleted);
      font.setItalic(null);
      return font;
    }
    default:
      return {};
  }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // New rows are marked, the rows read keep their numbers.
  if (orientation == Qt::Vertical) return IsNewRow(section) ? QString("*") : QString::number(section - NewRowCount() + 1);
  if (!Active() || section < 0 || section >= FColumns) return {};
  return Field(section).FieldName();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (Active() && index.isValid() && index.column() < FColumns && ColumnEditable(index.column()) &&
      index.row() < rowCount() && RowEditable(index.row()))
    flags |= Qt::ItemIsEditable;
  return flags;
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !ResolveUpdateTarget()) return false;
  QString text = value.toString();
  // An empty text clears a field that is not text, as typing nothing into
  // a number or a date means no value.
  const TFieldType type = Field(index.column()).DataType();
  const bool textual = type == ftString || type == ftWideString || type == ftFixedChar || type == ftFixedWideChar;
  if (text.isEmpty()) text = textual ? QString("") : QString();
  if (ValueText(index.row(), index.column()) == text &&
      ValueText(index.row(), index.column()).isNull() == text.isNull())
    return true;
  if (IsNewRow(index.row()))
    FNewRows[index.row()].Values[index.column()] = text;
  else
    FEdits[RecordOf(index.row())][index.column()] = text;
  emit dataChanged(index, index);
  return true;
}

void TDataSetModel::SyncRowCount() {
  const int fetched = Active() ? int(FQuery->RowsFetched()) : 0;
  if (fetched <= FRecords) return;
  // A reading that goes on after rows were written (SQLite's does) can
  // come to a new row written; that one is already shown, above.
  std::set<int> shownAbove;
  for (int record = FRecords; record < fetched; ++record)
    if (IsWrittenNewRow(record)) shownAbove.insert(record);
  const int rows = rowCount();
  const int added = fetched - FRecords - int(shownAbove.size());
  if (added > 0) beginInsertRows(QModelIndex(), rows, rows + added - 1);
  FRecords = fetched;
  FRemoved.insert(shownAbove.begin(), shownAbove.end());
  if (added > 0) endInsertRows();
}

bool TDataSetModel::IsWrittenNewRow(int record) const {
  return std::any_of(FNewRows.begin(), FNewRows.end(), [&](const TNewRow& row) {
    return row.Written && std::all_of(FTarget.KeyColumns.begin(), FTarget.KeyColumns.end(), [&](int column) {
             const auto value = row.Values.find(column);
             return value != row.Values.end() && !value->second.isNull() && value->second == ReadValue(record, column);
           });
  });
}

bool TDataSetModel::canFetchMore(const QModelIndex& parent) const {
  // A connection busy with a wait that lets the windows work (a statement of
  // another window) serves no fetch; the view asks again as it scrolls.
  const bool busy = FQuery && FQuery->Connection() && FQuery->Connection()->Busy();
  return !parent.isValid() && Active() && !FQuery->AllFetched() && !busy;
}

void TDataSetModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  FQuery->FetchMore();
  SyncRowCount();
}

void TDataSetModel::FetchAll() {
  if (!Active()) return;
  while (!FQuery->AllFetched() && FQuery->FetchMore()) {
  }
  SyncRowCount();
}

QString TDataSetModel::KeyValue(int record, int column) const {
  // The key as read, or as last written: a row whose key changed since then
  // is no longer found.
  const auto posted = FPosted.find(record);
  if (posted != FPosted.end() && posted->second.count(column)) return posted->second.at(column);
  return ReadValue(record, column);
}

QString TDataSetModel::KeyCondition(int record, TBoundValues& bound) const {
  QStringList keys;
  for (int column : FTarget.KeyColumns) {
    const QString value = KeyValue(record, column);
    const QString name = "k" + QString::number(column);
    keys.append(FTarget.Columns[column] + (value.isNull() ? QString(" is null") : " = :" + name));
    if (!value.isNull()) bound[name] = value;
  }
  return " where " + keys.join(" and ");
}

qint64 TDataSetModel::Write(const QString& sql, const TBoundValues& bound) const {
  TUniQuery statement(FQuery->Connection());
  statement.SetSQL(sql);
  for (const auto& [name, value] : bound) {
    TUniParam& param = statement.ParamByName(name);
    if (value.isNull()) {
      param.SetDataType(ftString);
      param.Clear();
    } else {
      param.SetAsString(value);
    }
  }
  statement.Execute();
  return statement.RowsAffected();
}

void TDataSetModel::UpdateRecord(int record, const TRowValues& edits) {
  QStringList sets;
  TBoundValues bound;
  for (const auto& [column, value] : edits) {
    sets.append(FTarget.Columns[column] + " = :v" + QString::number(column));
    bound["v" + QString::number(column)] = value;
  }
  const QString where = KeyCondition(record, bound);
  if (Write("update " + FTarget.Table + " set " + sets.join(", ") + where, bound) == 0)
    throw Exception("Row " + QString::number(record + 1) +
                    " was not written: no row of the table has its key any more (it was changed or deleted meanwhile).");
}

void TDataSetModel::DeleteRecord(int record) {
  TBoundValues bound;
  const QString where = KeyCondition(record, bound);
  if (Write("delete from " + FTarget.Table + where, bound) == 0)
    throw Exception("Row " + QString::number(record + 1) +
                    " was not deleted: no row of the table has its key any more (it was changed or deleted meanwhile).");
}

void TDataSetModel::InsertRow(int row, const TRowValues& values) {
  // Columns left NULL are left out, so that the table's defaults apply.
  QStringList columns;
  QStringList params;
  TBoundValues bound;
  for (const auto& [column, value] : values) {
    if (value.isNull()) continue;
    columns.append(FTarget.Columns[column]);
    params.append(":v" + QString::number(column));
    bound["v" + QString::number(column)] = value;
  }
  if (columns.isEmpty())
    throw Exception("New row " + QString::number(row + 1) + " was not written: it has no values.");
  Write("insert into " + FTarget.Table + " (" + columns.join(", ") + ") values (" + params.join(", ") + ")", bound);
}

int TDataSetModel::Insert() {
  if (!Active() || !ResolveUpdateTarget()) return -1;
  const int row = NewRowCount();
  beginInsertRows(QModelIndex(), row, row);
  FNewRows.push_back({});
  endInsertRows();
  return row;
}

bool TDataSetModel::CanDelete(int row) const {
  return Active() && FEditable && row >= 0 && row < rowCount() && RowEditable(row);
}

bool TDataSetModel::Delete(int row) {
  if (!CanDelete(row) || !ResolveUpdateTarget()) return false;
  if (IsNewRow(row)) {
    beginRemoveRows(QModelIndex(), row, row);
    FNewRows.erase(FNewRows.begin() + row);
    endRemoveRows();
    return true;
  }
  const int record = RecordOf(row);
  FEdits.erase(record);
  FDeletes.insert(record);
  emit dataChanged(index(row, 0), index(row, FColumns - 1));
  return true;
}

bool TDataSetModel::ApplyUpdates() {
  if (!ResolveUpdateTarget()) return !HasPendingUpdates();
  // Without the rows read, no row's key is known: nothing can be written.
  if (!Active() && HasPendingUpdates()) {
    if (OnUpdateError) OnUpdateError(QStringLiteral("The rows are not open any more: the changes were not written."));
    return false;
  }
  bool allWritten = true;
  auto failed = [&](const Exception& error) {
    allWritten = false;
    if (OnUpdateError) OnUpdateError(error.Message());
  };
  for (auto it = FDeletes.begin(); it != FDeletes.end();) {
    try {
      DeleteRecord(*it);
      const int row = RowOfRecord(*it);
      beginRemoveRows(QModelIndex(), row, row);
      FRemoved.insert(*it);
      FPosted.erase(*it);
      it = FDeletes.erase(it);
      endRemoveRows();
    } catch (const Exception& error) {
      failed(error);
      ++it;
    }
  }
  for (auto it = FEdits.begin(); it != FEdits.end();) {
    try {
      UpdateRecord(it->first, it->second);
      for (const auto& edit : it->second) FPosted[it->first][edit.first] = edit.second;
      it = FEdits.erase(it);
    } catch (const Exception& error) {
      failed(error);
      ++it;
    }
  }
  for (int row = 0; row < NewRowCount(); ++row) {
    if (FNewRows[row].Written) continue;
    try {
      InsertRow(row, FNewRows[row].Values);
      FNewRows[row].Written = true;
    } catch (const Exception& error) {
      failed(error);
    }
  }
  ShowAllChanged();
  return allWritten;
}

void TDataSetModel::CancelUpdates() {
  FEdits.clear();
  FDeletes.clear();
  for (int row = NewRowCount() - 1; row >= 0; --row) {
    if (FNewRows[row].Written) continue;
    beginRemoveRows(QModelIndex(), row, row);
    FNewRows.erase(FNewRows.begin() + row);
    endRemoveRows();
  }
  ShowAllChanged();
}

void TDataSetModel::ShowAllChanged() {
  if (rowCount() > 0 && FColumns > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, FColumns - 1));
}

void TDataSetModel::SetColumnColor(int column, const QColor& color) {
  if (column < 0 || column >= FColumns) return;
  FColors[column] = color;
  if (rowCount() > 0) emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::BackgroundRole, Qt::ForegroundRole});
}

void TDataSetModel::ResetColumnColors() {
  FColors = QList<QColor>(FColumns);
  if (rowCount() > 0 && FColumns > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, FColumns - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}
