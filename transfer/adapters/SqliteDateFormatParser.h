#pragma once
// Date formats for a SQLite destination. SQLite has no string-to-date
// function, so the parser rewrites every value of a known format itself into
// "yyyy-mm-dd hh:mi:ss" order (month and day, hour, minute and second with
// two digits, the fraction as written), which SQLite's date functions read
// and which sorts as the dates do. Format names stay as they are.

#include "foundation/DateFormatParser.h"

class TSqliteDateFormatParser : public TDateFormatParser {
 public:
  using TDateFormatParser::TDateFormatParser;

  // Every format but the spreadsheet serials and "yyyymm".
  void InitConvertFormats() override;
  // A value that does not match its format stays as it is; so does an
  // "ISODate" value.
  void ConvertValue() override;
  void NormalizeValue() override;
  QString TranslateFormat(const QString& format) const override { return format; }
};
