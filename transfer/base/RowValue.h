#pragma once
// One value of the row protocol as its source stores it: NULL, an integer,
// a real, a text or a BLOB (SQLite's storage classes). A value keeps its
// class from the reader to the writer, so that no text notation re-reads a
// number and no byte of a BLOB is taken for a character. Numbers are held
// without an allocation; a text and a BLOB's bytes are shared, not copied,
// when a value is.
//
// A text whose stored bytes are no UTF-8 keeps those bytes (IsBrokenText):
// it is no sequence of characters, so only a binary destination holds it
// as it is.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

class TRowValue {
 public:
  enum class TKind : quint8 { Null, Integer, Real, Text, Blob };

  // NULL.
  TRowValue() = default;
  // A text; a null QString is NULL. Not explicit: a reader or caller that
  // has only texts hands them over as they are.
  TRowValue(const QString& AText);                                       // NOLINT(google-explicit-constructor)
  TRowValue(QString&& AText);                                            // NOLINT(google-explicit-constructor)
  TRowValue(const char* AText) : TRowValue(QString::fromUtf8(AText)) {}  // NOLINT(google-explicit-constructor)

  static TRowValue OfInteger(qint64 AValue);
  static TRowValue OfReal(double AValue);
  static TRowValue OfBlob(QByteArray ABytes);
  // A text stored as UTF-8: its characters, or, when the bytes are no
  // UTF-8, a broken text that keeps them.
  static TRowValue OfUtf8(QByteArrayView ABytes);

  TKind Kind() const;
  bool IsNull() const { return FValue.index() == 0; }
  bool IsNumber() const { return FValue.index() == 1 || FValue.index() == 2; }
  // A text whose bytes are no UTF-8.
  bool IsBrokenText() const { return std::holds_alternative<TBrokenText>(FValue); }
  qint64 Integer() const;
  double Real() const;
  // The characters of a text that is not broken; empty for other kinds.
  const QString& Chars() const;
  // The bytes of a BLOB or of a broken text; empty for other kinds.
  const QByteArray& Bytes() const;

  // The value written as text: NULL a null QString; an integer in decimal;
  // a real in the shortest notation that reads back as the same double; a
  // text its characters (a broken text its bytes read as far as they are
  // UTF-8); a BLOB one character per byte (U+0000 to U+00FF).
  QString Text() const;

 private:
  struct TBrokenText {
    QByteArray Bytes;
  };
  // One of them at a time: a value is as small as a text and its bytes.
  std::variant<std::monostate, qint64, double, QString, QByteArray, TBrokenText> FValue;
};

using TRowValues = QList<TRowValue>;

// The values written as texts, in order (NULLs stay null).
QStringList RowValueTexts(const TRowValues& AValues);
// Texts as values of the row protocol.
TRowValues RowValuesOf(const QStringList& ATexts);
// The shortest text that reads back as the same double ("0.1", "1e+20").
QString RealText(double AValue);
