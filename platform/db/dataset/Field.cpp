#include "platform/db/dataset/Field.h"

#include <QLocale>
#include <cmath>
#include <limits>

#include "platform/db/dataset/UniDataSet.h"
#include "platform/db/engine/EngineDateTime.h"
#include "platform/runtime/Exception.h"

namespace {

QByteArrayView Bytes(const DbEngine::TCell& cell) {
  return QByteArrayView(cell.Data, cell.Size);
}

QString FloatText(double value) {
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

TField::TField(const TUniDataSet& dataSet, int index, DbEngine::TColumn column)
    : FDataSet(dataSet), FIndex(index), FColumn(std::move(column)) {}

DbEngine::TCell TField::Cell() const {
  return FDataSet.CurrentCell(FIndex);
}

bool TField::IsNull() const {
  return Cell().Kind == DbEngine::TCell::TKind::Null;
}

TField::TStored TField::Stored() const {
  const DbEngine::TCell cell = Cell();
  TStored stored;
  switch (cell.Kind) {
    case DbEngine::TCell::TKind::Null:
      break;
    case DbEngine::TCell::TKind::Integer:
      stored.Kind = TStored::TKind::Integer;
      stored.Int = cell.Int;
      break;
    case DbEngine::TCell::TKind::Float:
      stored.Kind = TStored::TKind::Float;
      stored.Float = cell.Float;
      break;
    case DbEngine::TCell::TKind::Text:
    case DbEngine::TCell::TKind::Blob:
      stored.Kind = cell.Kind == DbEngine::TCell::TKind::Text ? TStored::TKind::Text : TStored::TKind::Blob;
      stored.Bytes = Bytes(cell);
      break;
  }
  return stored;
}

QString TField::AsString() const {
  const DbEngine::TCell cell = Cell();
  if (FColumn.DataType == ftBoolean && cell.Kind != DbEngine::TCell::TKind::Null &&
      cell.Kind != DbEngine::TCell::TKind::Blob) {
    const bool textual = cell.Kind == DbEngine::TCell::TKind::Text;
    bool ok = true;
    const double number = textual ? QByteArray(cell.Data, cell.Size).toDouble(&ok) : 0;
    if (!textual || ok) {
      const bool truth = textual ? number != 0 : cell.Kind == DbEngine::TCell::TKind::Integer ? cell.Int != 0 : cell.Float != 0;
      return truth ? QStringLiteral("True") : QStringLiteral("False");
    }
  }
  switch (cell.Kind) {
    case DbEngine::TCell::TKind::Null:
      return {};
    case DbEngine::TCell::TKind::Integer:
      return QString::number(cell.Int);
    case DbEngine::TCell::TKind::Float:
      return FloatText(cell.Float);
    case DbEngine::TCell::TKind::Text:
    case DbEngine::TCell::TKind::Blob:
      if (cell.Size == 0) return QString("");
      if (IsBinaryFieldType(FColumn.DataType)) return QString::fromLatin1(cell.Data, cell.Size);
      return QString::fromUtf8(cell.Data, cell.Size);
  }
  return {};
}

QByteArray TField::AsBytes() const {
  const DbEngine::TCell cell = Cell();
  switch (cell.Kind) {
    case DbEngine::TCell::TKind::Null:
      return {};
    case DbEngine::TCell::TKind::Integer:
      return QByteArray::number(cell.Int);
    case DbEngine::TCell::TKind::Float:
      return FloatText(cell.Float).toLatin1();
    case DbEngine::TCell::TKind::Text:
    case DbEngine::TCell::TKind::Blob:
      return QByteArray(cell.Data, cell.Size);
  }
  return {};
}

qint64 TField::AsLargeInt() const {
  const DbEngine::TCell cell = Cell();
  switch (cell.Kind) {
    case DbEngine::TCell::TKind::Null:
      return 0;
    case DbEngine::TCell::TKind::Integer:
      return cell.Int;
    case DbEngine::TCell::TKind::Float:
      if (std::isfinite(cell.Float) && std::fabs(cell.Float) < 9.2e18) return qRound64(cell.Float);
      break;
    case DbEngine::TCell::TKind::Text:
    case DbEngine::TCell::TKind::Blob: {
      bool ok = false;
      const qint64 value = Bytes(cell).trimmed().toLongLong(&ok);
      if (ok) return value;
      if (FColumn.DataType == ftBoolean) return AsBoolean() ? 1 : 0;
      break;
    }
  }
  throw Exception("'" + AsString() + "' is not a valid integer value");
}

int TField::AsInteger() const {
  const qint64 value = AsLargeInt();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    throw Exception("'" + AsString() + "' is not a valid integer value");
  return int(value);
}

double TField::AsFloat() const {
  const DbEngine::TCell cell = Cell();
  switch (cell.Kind) {
    case DbEngine::TCell::TKind::Null:
      return 0;
    case DbEngine::TCell::TKind::Integer:
      return double(cell.Int);
    case DbEngine::TCell::TKind::Float:
      return cell.Float;
    case DbEngine::TCell::TKind::Text:
    case DbEngine::TCell::TKind::Blob: {
      bool ok = false;
      const double value = QByteArray(cell.Data, cell.Size).trimmed().toDouble(&ok);
      if (ok) return value;
      break;
    }
  }
  throw Exception("'" + AsString() + "' is not a valid floating point value");
}

bool TField::AsBoolean() const {
  const DbEngine::TCell cell = Cell();
  switch (cell.Kind) {
    case DbEngine::TCell::TKind::Null:
      return false;
    case DbEngine::TCell::TKind::Integer:
      return cell.Int != 0;
    case DbEngine::TCell::TKind::Float:
      return cell.Float != 0;
    case DbEngine::TCell::TKind::Text:
    case DbEngine::TCell::TKind::Blob: {
      const QByteArray text = QByteArray(cell.Data, cell.Size).trimmed();
      if (text.compare("true", Qt::CaseInsensitive) == 0) return true;
      if (text.compare("false", Qt::CaseInsensitive) == 0) return false;
      bool ok = false;
      const double number = text.toDouble(&ok);
      if (ok) return number != 0;
      break;
    }
  }
  throw Exception("'" + AsString() + "' is not a valid boolean value");
}

bool TField::ReadDateTime(TEngineDateTime& value) const {
  const DbEngine::TCell cell = Cell();
  switch (cell.Kind) {
    case DbEngine::TCell::TKind::Null:
      return false;
    case DbEngine::TCell::TKind::Integer:
      return JulianDayToDateTime(double(cell.Int), value);
    case DbEngine::TCell::TKind::Float:
      return JulianDayToDateTime(cell.Float, value);
    case DbEngine::TCell::TKind::Text:
    case DbEngine::TCell::TKind::Blob:
      return ParseEngineDateTime(Bytes(cell), value);
  }
  return false;
}

bool TField::TryGetDateTime(QDateTime& value) const {
  TEngineDateTime parsed;
  if (!ReadDateTime(parsed)) return false;
  value = parsed.ToDateTime();
  return true;
}

QDateTime TField::AsDateTime() const {
  if (IsNull()) return {};
  QDateTime value;
  if (!TryGetDateTime(value)) throw Exception("'" + AsString() + "' is not a valid date and time");
  return value;
}
