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
  // A value given as its bytes, written as they are (a text that is no
  // UTF-8 in a file of UTF-8), quoted and on one line as a text is.
  void SetValueBytes(int AIndex, const QByteArray& ABytes);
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
  // The line's beginning up to its last value given as bytes, in the file's
  // encoding; FLineBuffer holds the text after it.
  QByteArray FLineBytes;
};
