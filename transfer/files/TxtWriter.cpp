#include "transfer/files/TxtWriter.h"

#include "dbaccess/dialect/DBUtil.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

}  // namespace

void TTxtWriter::BeforeWork() {
  OpenFile();
  if (!FIncludeHeader) return;
  // Header names are written as they are: no quote inside is doubled.
  QStringList names;
  for (const QString& name : FieldNames()) names.append(FQuote + name + FQuote);
  WriteText(names.join(FDelimiter) + CRLF);
}

void TTxtWriter::BeginRow() {
  FLineBuffer.clear();
  FLineBytes.clear();
}

void TTxtWriter::SetValue(int AIndex, const QString& AValue) {
  if (!FQuoteAll && IsNumericSourceField(AIndex)) {
    FLineBuffer += AValue;
  } else {
    QString value = AValue;
    if (FQuote == QLatin1String("\"")) value.replace(FQuote, FQuote + FQuote);
    if (FStripLineBreaks) {
      value.replace('\r', ' ');
      value.remove('\n');
    }
    FLineBuffer += FQuote;
    FLineBuffer += value;
    FLineBuffer += FQuote;
  }
  if (AIndex < FieldCount() - 1) FLineBuffer += FDelimiter;
}

void TTxtWriter::SetValueBytes(int AIndex, const QByteArray& ABytes) {
  FLineBytes += EncodedText(FLineBuffer);
  FLineBuffer.clear();
  QByteArray value = ABytes;
  // The quote and the line breaks are the same bytes in any text of one byte
  // units, so they are found among bytes that are no text.
  const QByteArray quote = FQuote.toUtf8();
  if (FQuote == QLatin1String("\"")) value.replace(quote, quote + quote);
  if (FStripLineBreaks) {
    value.replace('\r', ' ');
    value.replace("\n", "");
  }
  FLineBytes += EncodedText(FQuote) + value + EncodedText(FQuote);
  if (AIndex < FieldCount() - 1) FLineBuffer += FDelimiter;
}

void TTxtWriter::Write() {
  if (FLineBytes.isEmpty()) {
    WriteText(FLineBuffer + CRLF);
    return;
  }
  WriteBytes(FLineBytes + EncodedText(FLineBuffer + CRLF));
}

bool TTxtWriter::IsNumericSourceField(int AIndex) const {
  if (AIndex < 0 || AIndex >= SourceFieldNames().size()) return false;
  TFieldType type = ftUnknown;
  return FieldTypes().TryGetValue(SourceFieldNames().at(AIndex), type) && IsNumericFieldType(type);
}
