#pragma once
// One column of a dataset, read on the dataset's current row. Values come
// straight from the engine's buffer; each accessor converts on the call.
// Conversions that cannot be made raise Exception with the value's text.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "platform/db/engine/DbEngine.h"
#include "platform/db/engine/FieldType.h"

class TUniDataSet;

class TField {
 public:
  TField(const TUniDataSet& dataSet, int index, DbEngine::TColumn column);

  const QString& FieldName() const { return FColumn.Name; }
  TFieldType DataType() const { return FColumn.DataType; }
  // Characters of a sized text column (bytes of a sized binary one), else 0.
  int Size() const { return FColumn.Size; }
  int Index() const { return FIndex; }
  // The table column the values come from (empty for an expression).
  const QString& OriginSchema() const { return FColumn.OriginSchema; }
  const QString& OriginTable() const { return FColumn.OriginTable; }
  const QString& OriginName() const { return FColumn.OriginName; }
  // The type its table declares for the column; empty for an expression.
  const QString& DeclaredType() const { return FColumn.DeclaredType; }

  bool IsNull() const;
  // The value as the engine stores it, unconverted: its storage class and
  // its number or its bytes (which stay valid until the dataset moves on).
  struct TStored {
    enum class TKind : quint8 { Null, Integer, Float, Text, Blob };
    TKind Kind = TKind::Null;
    qint64 Int = 0;
    double Float = 0;
    QByteArrayView Bytes;
  };
  TStored Stored() const;
  // NULL reads as a null QString. Booleans read "True" or "False"; binary
  // values one character per byte; dates and times as the engine wrote them;
  // numbers locale-independently; everything else as stored.
  QString AsString() const;
  QByteArray AsBytes() const;
  qint64 AsLargeInt() const;
  int AsInteger() const;
  double AsFloat() const;
  bool AsBoolean() const;
  // Raises when the value is not a date or time the engine writes. The
  // date and time come as written, as a UTC date-time (EngineDateTime.h).
  QDateTime AsDateTime() const;
  // False (and nothing raised) when the value is NULL or no date.
  bool TryGetDateTime(QDateTime& value) const;

 private:
  DbEngine::TCell Cell() const;
  bool ReadDateTime(struct TEngineDateTime& value) const;

  const TUniDataSet& FDataSet;
  int FIndex;
  DbEngine::TColumn FColumn;
};
