#pragma once
// Delimited text lines, one per row, ended by CR LF: each value enclosed in
// the quote character (a double quote inside doubled), line breaks inside a
// value turned into one line (CR a blank, LF dropped), an optional header
// line of the field names. Also writes the rejected-rows file.

#include <QChar>
#include <QString>

#include "transfer/files/FlatFileWriter.h"

class TTxtWriter : public TFlatFileWriter {
 public:
  // Opens the file and writes the header line when one is asked for.
  void BeforeWork() override;
  void BeginRow() override;
  // A NULL is written as an empty value.
  void SetValue(int AIndex, const QString& AValue) override;
  void Write() override;

  void SetDelimiter(const QString& AText) { FDelimiter = AText; }
  // QChar() writes values without quotes.
  void SetQuote(QChar AChar) { FQuote = AChar.isNull() ? QString() : QString(AChar); }
  void SetIncludeHeader(bool AValue) { FIncludeHeader = AValue; }
  // Off: values of numeric source fields are written without quotes.
  void SetQuoteAll(bool AValue) { FQuoteAll = AValue; }
  void SetStripLineBreaks(bool AValue) { FStripLineBreaks = AValue; }

  const QString& Delimiter() const { return FDelimiter; }
  const QString& Quote() const { return FQuote; }
  bool QuoteAll() const { return FQuoteAll; }

 private:
  bool IsNumericSourceField(int AIndex) const;

  QString FDelimiter = QStringLiteral(",");
  QString FQuote = QStringLiteral("\"");
  bool FIncludeHeader = false;
  bool FQuoteAll = true;
  bool FStripLineBreaks = true;
};
