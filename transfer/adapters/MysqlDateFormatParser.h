#pragma once
// Date formats for a MySQL destination. MySQL converts date texts itself
// (str_to_date), so format names become MySQL format texts ("yyyy-mm-dd
// hh24:mi:ss" is "%Y-%m-%d %H:%i:%s") and only the values of formats that
// str_to_date cannot read are rewritten here: seven fraction digits cut to
// six, AM/PM moved to the end, the year moved before a zone, zones, weekday
// words and locale month names taken off or translated.

#include "foundation/DateFormatParser.h"

class TMysqlDateFormatParser : public TDateFormatParser {
 public:
  using TDateFormatParser::TDateFormatParser;

  void InitConvertFormats() override;
  void ConvertValue() override;
  void NormalizeValue() override;
  QString TranslateFormat(const QString& format) const override;
  // As TranslateFormat, also for "ISODate", the "Excel ..." names, and with
  // zones, "GMT," and weekdays dropped; "auto detect" and "" unchanged.
  QString ToDBFormat(const QString& format) const override;
};
