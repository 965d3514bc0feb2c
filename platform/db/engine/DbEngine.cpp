#include "platform/db/engine/DbEngine.h"

#include <utility>

#include "platform/runtime/Exception.h"

namespace DbEngine {

void TRowBuffer::Append(const TCell& cell) {
  TStored stored;
  stored.Kind = cell.Kind;
  stored.Int = cell.Int;
  stored.Float = cell.Float;
  if (cell.Kind == TCell::TKind::Text || cell.Kind == TCell::TKind::Blob) {
    stored.Offset = FBytes.size();
    stored.Size = cell.Size;
    FBytes.append(cell.Data, cell.Size);
    FBytes.append('\0');  // values stay NUL-terminated, as the engines give them
  }
  FCells.push_back(stored);
}

void TRowBuffer::AppendText(const QByteArray& utf8) {
  TCell cell;
  cell.Kind = TCell::TKind::Text;
  cell.Data = utf8.constData();
  cell.Size = utf8.size();
  Append(cell);
}

void TRowBuffer::AppendInteger(qint64 value) {
  TCell cell;
  cell.Kind = TCell::TKind::Integer;
  cell.Int = value;
  Append(cell);
}

TCell TRowBuffer::Cell(int column) const {
  const TStored& stored = FCells[size_t(column)];
  TCell cell;
  cell.Kind = stored.Kind;
  cell.Int = stored.Int;
  cell.Float = stored.Float;
  if (stored.Kind == TCell::TKind::Text || stored.Kind == TCell::TKind::Blob) {
    cell.Data = FBytes.constData() + stored.Offset;
    cell.Size = stored.Size;
  }
  return cell;
}

TRowBuffer CopyRow(const TCursor& cursor) {
  TRowBuffer row;
  const int count = int(cursor.Columns().size());
  for (int i = 0; i < count; ++i) row.Append(cursor.Cell(i));
  return row;
}

TMemoryCursor::TMemoryCursor(std::vector<TColumn> columns, std::vector<TRowBuffer> rows)
    : FColumns(std::move(columns)), FRows(std::move(rows)) {}

bool TMemoryCursor::Fetch() {
  if (FCurrent + 1 >= qsizetype(FRows.size())) {
    FCurrent = qsizetype(FRows.size());
    return false;
  }
  ++FCurrent;
  return true;
}

QString FirstKeyword(const QString& sql) {
  const qsizetype n = sql.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = sql.at(i);
    if (c.isSpace()) {
      ++i;
    } else if (c == '-' && i + 1 < n && sql.at(i + 1) == '-') {
      while (i < n && sql.at(i) != '\n') ++i;
    } else if (c == '#') {
      while (i < n && sql.at(i) != '\n') ++i;
    } else if (c == '/' && i + 1 < n && sql.at(i + 1) == '*') {
      const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
    } else if (c == '(') {
      return QStringLiteral("(");
    } else {
      break;
    }
  }
  qsizetype end = i;
  while (end < n && (sql.at(end).isLetterOrNumber() || sql.at(end) == '_')) ++end;
  return sql.mid(i, end - i).toUpper();
}

void TSession::SendStatement(const QByteArray& utf8) {
  FSentAnswer = TAnswer();
  FSentFailure = nullptr;
  try {
    const std::unique_ptr<TStatement> statement = Prepare(QString::fromUtf8(utf8), TParsedSql(), false);
    if (statement->Execute(TValues(), TExecuteOptions()))
      throw Exception("The statement gave rows where none were expected.");
    FSentAnswer.RowsAffected = statement->RowsAffected();
    FSentAnswer.WarningCount = statement->WarningCount();
  } catch (...) {
    FSentFailure = std::current_exception();
  }
}

TAnswer TSession::ReadAnswer() {
  if (FSentFailure) std::rethrow_exception(std::exchange(FSentFailure, nullptr));
  return FSentAnswer;
}

}  // namespace DbEngine
