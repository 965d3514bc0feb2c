#include "transfer/base/RowValue.h"

#include <QLocale>
#include <QStringDecoder>
#include <cstring>

namespace {

const QString NoText;
const QByteArray NoBytes;

bool IsAscii(QByteArrayView ABytes) {
  const char* bytes = ABytes.data();
  const qsizetype n = ABytes.size();
  qsizetype i = 0;
  for (; i + 8 <= n; i += 8) {
    quint64 word;
    std::memcpy(&word, bytes + i, sizeof word);
    if (word & 0x8080808080808080ULL) return false;
  }
  for (; i < n; ++i)
    if (uchar(bytes[i]) & 0x80) return false;
  return true;
}

}  // namespace

TRowValue::TRowValue(const QString& AText) {
  if (!AText.isNull()) FValue = AText;
}

TRowValue::TRowValue(QString&& AText) {
  if (!AText.isNull()) FValue = std::move(AText);
}

TRowValue TRowValue::OfInteger(qint64 AValue) {
  TRowValue value;
  value.FValue = AValue;
  return value;
}

TRowValue TRowValue::OfReal(double AValue) {
  TRowValue value;
  value.FValue = AValue;
  return value;
}

TRowValue TRowValue::OfBlob(QByteArray ABytes) {
  TRowValue value;
  if (ABytes.isNull()) ABytes = QByteArray("");
  value.FValue = std::move(ABytes);
  return value;
}

TRowValue TRowValue::OfUtf8(QByteArrayView ABytes) {
  TRowValue value;
  if (ABytes.isEmpty()) {
    value.FValue = QString("");
    return value;
  }
  // ASCII is its own UTF-8, and holds neither a byte-order mark nor U+FFFD.
  if (IsAscii(ABytes)) {
    value.FValue = QString::fromLatin1(ABytes);
    return value;
  }
  // The quick reading drops an initial byte-order mark, which is a character
  // of the text as SQLite keeps it, and reads bytes that are no UTF-8 as
  // U+FFFD, which a text may hold as well: either way the careful reading
  // tells.
  if (!ABytes.startsWith("\xEF\xBB\xBF")) {
    QString text = QString::fromUtf8(ABytes);
    if (!text.contains(QChar::ReplacementCharacter)) {
      value.FValue = std::move(text);
      return value;
    }
  }
  QStringDecoder decoder(QStringConverter::Utf8,
                         QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  QString text = decoder.decode(ABytes);
  if (decoder.hasError())
    value.FValue = TBrokenText{ABytes.toByteArray()};
  else
    value.FValue = std::move(text);
  return value;
}

TRowValue::TKind TRowValue::Kind() const {
  switch (FValue.index()) {
    case 1:
      return TKind::Integer;
    case 2:
      return TKind::Real;
    case 3:
    case 5:
      return TKind::Text;
    case 4:
      return TKind::Blob;
    default:
      return TKind::Null;
  }
}

qint64 TRowValue::Integer() const {
  const qint64* value = std::get_if<qint64>(&FValue);
  return value ? *value : 0;
}

double TRowValue::Real() const {
  const double* value = std::get_if<double>(&FValue);
  return value ? *value : 0;
}

const QString& TRowValue::Chars() const {
  const QString* text = std::get_if<QString>(&FValue);
  return text ? *text : NoText;
}

const QByteArray& TRowValue::Bytes() const {
  if (const QByteArray* bytes = std::get_if<QByteArray>(&FValue)) return *bytes;
  if (const TBrokenText* broken = std::get_if<TBrokenText>(&FValue)) return broken->Bytes;
  return NoBytes;
}

QString TRowValue::Text() const {
  switch (Kind()) {
    case TKind::Null:
      return QString();
    case TKind::Integer:
      return QString::number(Integer());
    case TKind::Real:
      return RealText(Real());
    case TKind::Text:
      return IsBrokenText() ? QString::fromUtf8(Bytes()) : Chars();
    case TKind::Blob:
      return Bytes().isEmpty() ? QString("") : QString::fromLatin1(Bytes());
  }
  return QString();
}

QString RealText(double AValue) { return QString::number(AValue, 'g', QLocale::FloatingPointShortest); }

QStringList RowValueTexts(const TRowValues& AValues) {
  QStringList texts;
  texts.reserve(AValues.size());
  for (const TRowValue& value : AValues) texts.append(value.Text());
  return texts;
}

TRowValues RowValuesOf(const QStringList& ATexts) {
  TRowValues values;
  values.reserve(ATexts.size());
  for (const QString& text : ATexts) values.append(text);
  return values;
}
