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

class TRowValue {
 public:
  enum class TKind : quint8 { Null, Integer, Real, Text, Blob };

  // NULL.
  TRowValue() = default;
  // A text; a null QString is NULL. Not explicit: a reader or caller that
  // has only texts hands them over as they are.
  TRowValue(const QString& AText);  // NOLINT(google-explicit-constructor)
  TRowValue(QString&& AText);       // NOLINT(google-explicit-constructor)
  TRowValue(const char* AText) : TRowValue(QString::fromUtf8(AText)) {}  // NOLINT(google-explicit-constructor)

  static TRowValue OfInteger(qint64 AValue);
  static TRowValue OfReal(double AValue);
  static TRowValue OfBlob(QByteArray ABytes);
  // A text stored as UTF-8: its characters, or, when the bytes are no
  // UTF-8, a broken text that keeps them.
  static TRowValue OfUtf8(QByteArrayView ABytes);

  TKind Kind() const { return FKind; }
  bool IsNull() const { return FKind == TKind::Null; }
  bool IsNumber() const { return FKind == TKind::Integer || FKind == TKind::Real; }
  // A text whose bytes are no UTF-8.
  bool IsBrokenText() const { return FBroken; }
  qint64 Integer() const { return FInt; }
  double Real() const { return FReal; }
  // The characters of a text that is not broken; empty for other kinds.
  const QString& Chars() const { return FText; }
  // The bytes of a BLOB or of a broken text; empty for other kinds.
  const QByteArray& Bytes() const { return FBytes; }

  // The value written as text: NULL a null QString; an integer in decimal;
  // a real in the shortest notation that reads back as the same double; a
  // text its characters (a broken text its bytes read as far as they are
  // UTF-8); a BLOB one character per byte (U+0000 to U+00FF).
  QString Text() const;

 private:
  TKind FKind = TKind::Null;
  bool FBroken = false;
  qint64 FInt = 0;
  double FReal = 0;
  QString FText;
  QByteArray FBytes;
};

using TRowValues = QList<TRowValue>;

// The values written as texts, in order (NULLs stay null).
QStringList RowValueTexts(const TRowValues& AValues);
// Texts as values of the row protocol.
TRowValues RowValuesOf(const QStringList& ATexts);
// The shortest text that reads back as the same double ("0.1", "1e+20").
QString RealText(double AValue);
