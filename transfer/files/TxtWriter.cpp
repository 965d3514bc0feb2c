#include "transfer/files/TxtWriter.h"

#include "dbaccess/DBUtil.h"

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

void TTxtWriter::Write() {
  WriteText(FLineBuffer + CRLF);
}

bool TTxtWriter::IsNumericSourceField(int AIndex) const {
  if (AIndex < 0 || AIndex >= SourceFieldNames().size()) return false;
  TFieldType type = ftUnknown;
  return FieldTypes().TryGetValue(SourceFieldNames().at(AIndex), type) && IsNumericFieldType(type);
}
