#include "transfer/read/RowValue.h"

#include <QLocale>
#include <QStringDecoder>

TRowValue::TRowValue(const QString& AText) : FKind(AText.isNull() ? TKind::Null : TKind::Text), FText(AText) {}

TRowValue::TRowValue(QString&& AText)
    : FKind(AText.isNull() ? TKind::Null : TKind::Text), FText(std::move(AText)) {}

TRowValue TRowValue::OfInteger(qint64 AValue) {
  TRowValue value;
  value.FKind = TKind::Integer;
  value.FInt = AValue;
  return value;
}

TRowValue TRowValue::OfReal(double AValue) {
  TRowValue value;
  value.FKind = TKind::Real;
  value.FReal = AValue;
  return value;
}

TRowValue TRowValue::OfBlob(QByteArray ABytes) {
  TRowValue value;
  value.FKind = TKind::Blob;
  value.FBytes = std::move(ABytes);
  if (value.FBytes.isNull()) value.FBytes = QByteArray("");
  return value;
}

TRowValue TRowValue::OfUtf8(QByteArrayView ABytes) {
  TRowValue value;
  value.FKind = TKind::Text;
  if (ABytes.isEmpty()) {
    value.FText = QString("");
    return value;
  }
  // An initial byte-order mark is a character of the text, as SQLite keeps it.
  QStringDecoder decoder(QStringConverter::Utf8,
                         QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  value.FText = decoder.decode(ABytes);
  if (decoder.hasError()) {
    value.FBroken = true;
    value.FText.clear();
    value.FBytes = ABytes.toByteArray();
  }
  return value;
}

QString TRowValue::Text() const {
  switch (FKind) {
    case TKind::Null:
      return QString();
    case TKind::Integer:
      return QString::number(FInt);
    case TKind::Real:
      return RealText(FReal);
    case TKind::Text:
      return FBroken ? QString::fromUtf8(FBytes) : FText;
    case TKind::Blob:
      return FBytes.isEmpty() ? QString("") : QString::fromLatin1(FBytes);
  }
  return QString();
}

QString RealText(double AValue) {
  return QString::number(AValue, 'g', QLocale::FloatingPointShortest);
}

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
