#include "platform/db/DataSetModel.h"

#include <QBrush>

#include "platform/Exception.h"
#include "platform/db/UniQuery.h"

namespace {

bool IsMemoType(TFieldType type) {
  return type == ftMemo || type == ftFmtMemo || type == ftWideMemo || type == ftOraClob;
}

// What a cell shows for a value that does not fit in one: the kind of the
// value, as the field's own text would be too long or not text at all.
QString PlaceholderOf(TFieldType type) {
  switch (type) {
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob:
      return QStringLiteral("(MEMO)");
    case ftWideMemo:
      return QStringLiteral("(WIDEMEMO)");
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary:
    case ftOraBlob:
      return QStringLiteral("(BLOB)");
    default:
      return QString();
  }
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
  FTarget = {};
  FResolver = nullptr;
  FResolved = false;
  FEditable = false;
  FReadOnlyReason.clear();
  FRows = Active() ? int(FQuery->RowsFetched()) : 0;
  FColumns = Active() ? FQuery->FieldCount() : 0;
  FColors = QList<QColor>(FColumns);
  endResetModel();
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

QString TDataSetModel::ReadValue(int row, int column) const {
  QString value;
  FQuery->ReadKeptRow(row + 1, [&] { value = FQuery->Fields(column).AsString(); });
  return value;
}

QString TDataSetModel::ValueText(int row, int column) const {
  for (const auto* rows : {&FEdits, &FPosted}) {
    const auto found = rows->find(row);
    if (found == rows->end()) continue;
    const auto value = found->second.find(column);
    if (value != found->second.end()) return value->second;
  }
  return ReadValue(row, column);
}

QString TDataSetModel::DisplayText(int row, int column) const {
  const TFieldType type = Field(column).DataType();
  const QString placeholder = PlaceholderOf(type);
  if (!placeholder.isEmpty()) return placeholder;
  const QString value = ValueText(row, column);
  if (IsBinaryFieldType(type)) return QString::fromLatin1(value.toLatin1().toHex().toUpper());
  return value;
}

bool TDataSetModel::ColumnEditable(int column) const {
  const TFieldType type = Field(column).DataType();
  return FEditable && !IsBinaryFieldType(type) && PlaceholderOf(type).isEmpty() && !IsMemoType(type);
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FRows;
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FColumns;
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
  if (!Active() || !index.isValid() || index.row() >= FRows || index.column() >= FColumns) return {};
  switch (role) {
    case Qt::DisplayRole:
      return DisplayText(index.row(), index.column());
    case Qt::EditRole:
      return ValueText(index.row(), index.column());
    case Qt::BackgroundRole:
      if (FColors[index.column()].isValid()) return QBrush(FColors[index.column()]);
      return {};
    case Qt::ForegroundRole:
      if (FColors[index.column()].isValid()) return QBrush(FColors[index.column()].lightness() < 128 ? Qt::white : Qt::black);
      return {};
    default:
      return {};
  }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return QString::number(section + 1);
  if (!Active() || section < 0 || section >= FColumns) return {};
  return Field(section).FieldName();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (Active() && index.isValid() && index.column() < FColumns && ColumnEditable(index.column())) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || !ColumnEditable(index.column()) || !ResolveUpdateTarget())
    return false;
  QString text = value.toString();
  // An empty text clears a field that is not text, as typing nothing into
  // a number or a date means no value.
  const TFieldType type = Field(index.column()).DataType();
  const bool textual = type == ftString || type == ftWideString || type == ftFixedChar || type == ftFixedWideChar;
  if (text.isEmpty()) text = textual ? QString("") : QString();
  if (ValueText(index.row(), index.column()) == text &&
      ValueText(index.row(), index.column()).isNull() == text.isNull())
    return true;
  FEdits[index.row()][index.column()] = text;
  emit dataChanged(index, index);
  return true;
}

void TDataSetModel::SyncRowCount() {
  const int fetched = Active() ? int(FQuery->RowsFetched()) : 0;
  if (fetched <= FRows) return;
  beginInsertRows(QModelIndex(), FRows, fetched - 1);
  FRows = fetched;
  endInsertRows();
}

bool TDataSetModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && Active() && !FQuery->AllFetched();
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

QString TDataSetModel::KeyValue(int row, int column) const {
  // The key as read, or as last written: a row whose key changed since then
  // is no longer found.
  const auto posted = FPosted.find(row);
  if (posted != FPosted.end() && posted->second.count(column)) return posted->second.at(column);
  return ReadValue(row, column);
}

void TDataSetModel::ApplyRow(int row, const TRowValues& edits) {
  QStringList sets;
  QStringList keys;
  for (const auto& edit : edits) sets.append(FTarget.Columns[edit.first] + " = :v" + QString::number(edit.first));
  for (int column : FTarget.KeyColumns)
    keys.append(KeyValue(row, column).isNull() ? FTarget.Columns[column] + " is null"
                                               : FTarget.Columns[column] + " = :k" + QString::number(column));
  TUniQuery update(FQuery->Connection());
  update.SetSQL("update " + FTarget.Table + " set " + sets.join(", ") + " where " + keys.join(" and "));
  for (const auto& edit : edits) {
    TUniParam& param = update.ParamByName("v" + QString::number(edit.first));
    if (edit.second.isNull()) {
      param.SetDataType(ftString);
      param.Clear();
    } else {
      param.SetAsString(edit.second);
    }
  }
  for (int column : FTarget.KeyColumns)
    if (TUniParam* param = update.Params().FindParam("k" + QString::number(column)))
      param->SetAsString(KeyValue(row, column));
  update.Execute();
  if (update.RowsAffected() == 0)
    throw Exception("Row " + QString::number(row + 1) +
                    " was not written: no row of the table has its key any more (it was changed or deleted meanwhile).");
}

bool TDataSetModel::ApplyUpdates() {
  if (!ResolveUpdateTarget()) return FEdits.empty();
  bool allWritten = true;
  for (auto it = FEdits.begin(); it != FEdits.end();) {
    try {
      ApplyRow(it->first, it->second);
      for (const auto& edit : it->second) FPosted[it->first][edit.first] = edit.second;
      it = FEdits.erase(it);
    } catch (const Exception& error) {
      allWritten = false;
      if (OnUpdateError) OnUpdateError(error.Message());
      ++it;
    }
  }
  return allWritten;
}

void TDataSetModel::CancelUpdates() {
  if (FEdits.empty()) return;
  FEdits.clear();
  if (FRows > 0) emit dataChanged(index(0, 0), index(FRows - 1, FColumns - 1));
}

void TDataSetModel::SetColumnColor(int column, const QColor& color) {
  if (column < 0 || column >= FColumns) return;
  FColors[column] = color;
  if (FRows > 0) emit dataChanged(index(0, column), index(FRows - 1, column), {Qt::BackgroundRole, Qt::ForegroundRole});
}

void TDataSetModel::ResetColumnColors() {
  FColors = QList<QColor>(FColumns);
  if (FRows > 0) emit dataChanged(index(0, 0), index(FRows - 1, FColumns - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}
