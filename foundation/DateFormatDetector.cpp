#include "foundation/DateFormatDetector.h"

#include "foundation/StringUtil.h"
#include "platform/runtime/SysUtils.h"

const QString TDateFormatDetector::CannotDetect = QStringLiteral("Cannot Detect");

namespace {

using namespace DatePatternGroup;

const char* const Weekday = R"(\w{3})";
const char* const ZoneOffset = R"([+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?)";

struct Row {
  const char* Name;
  // Formats whose date part is written without separators need two-digit
  // months and days, or 200601 would split in more than one way.
  bool TwoDigitDate = false;
  // The whole pattern where it is not built from the name.
  const char* Pattern = nullptr;
};

// Order matters: the first pattern that matches wins.
const Row Rows[] = {
    {"dd/mon/yyyy:hh24:mi:ss TZR"},
    {"mon dd yyyy hh:miAM"},
    {"mm/dd/yyyy"},
    {"yyyy.mm.dd"},
    {"dd/mm/yyyy"},
    {"dd.mm.yyyy"},
    {"dd-mm-yyyy"},
    {"dd mon yyyy"},
    {"mon dd, yyyy"},
    {"hh24:mi:ss"},
    {"mon dd yyyy hh:mi:ss:fffAM"},
    {"mm-dd-yyyy"},
    {"yyyy/mm/dd"},
    {"yyyymmdd", true, R"(^(19|20)(\d{2})(1[0-2]|0[0-9])([1|2][0-9]|3[0-1]|0[0-9])$)"},
    {"yyyymmddhh24miss", true},
    {"dd mon yyyy hh24:mi:ss:fff"},
    {"hh24:mi:ss:fff"},
    {"hh24:mi:ss AM"},
    {"yyyy-mm-dd hh24:mi:ss"},
    {"yyyy-mm-dd hh24:mi"},
    {"yyyymmdd hh24:mi:ss", true},
    {"yyyy-mm-dd hh24:mi:ss.f"},
    {"yyyy-mm-dd hh24:mi:ss.ff"},
    {"yyyy-mm-dd hh24:mi:ss.fff"},
    {"yyyy-mm-ddThh24:mi:ss.fff"},
    // The two points of the date part match any character.
    {"yyyy.mm.dd hh24:mi:ss.fff", false,
     R"(^(\d{4}).(1[0-2]|0?[0-9]).([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d{3})$)"},
    {"yyyy mm dd hh24:mi:ss"},
    {"mm/dd/yy"},
    {"yy.mm.dd"},
    {"dd/mm/yy"},
    {"dd.mm.yy"},
    {"dd-mm-yy"},
    {"dd mon yy"},
    {"mon dd, yy"},
    {"mm-dd-yy"},
    {"yy/mm/dd"},
    {"yymmdd", true},
    {"yyyymm", true},
    {"yyyy-mm", true},
    {"mm/dd/yy hh:mi:ss AM"},
    {"yyyy-mm-dd"},
    {"dd/mm/yyyy hh24:mi:ss"},
    {"mm.dd.yyyy hh24.mi.ss"},
    {"yyyy/mm/dd hh24:mi"},
    {"dd/mm/yyyy hh24:mi"},
    {"dd-mon-yy"},
    {"yyyy/mm/dd AM hh:mi:ss"},
    {"yyyy-mm-dd AM hh:mi:ss"},
    {"yyyy-mm-dd-hh24.mi.ss.ffffff"},
    {"yyyy-mm-dd hh24:mi:ss.ffffff"},
    {"yyyy-mm-dd hh24:mi:ss.fffffff"},
    {"yyyy-mm-dd hh24:mi:ss.fffffffff"},
    {"yyyy-mm-dd hh24:mi:ss.fffffff TZR"},
    {"yyyy-mm-dd hh24:mi:ss.ffffffTZR"},
    {"dy, dd mon yyyy"},
    {"dy, dd mon yyyy hh24:mi:ss TZR"},
    {"dy mon dd yyyy hh24:mi:ss GMTTZR"},
    {"dy mon dd hh24:mi:ss TZR yyyy"},
    // A document database's wrapped date: ISODate("...").
    {"ISODate", false, R"(^ISODATE)"},
    {"yyyy-mm-dd hh24:mi:ssTZR"},
    {"yyyy-mm-dd hh24:mi:ssZ"},
    {"yyyy-mm-ddThh24:mi:ssZ"},
    {"yyyy-mm-ddThh24:mi:ss.fffZ"},
    {"yyyy-mm-ddThh24:mi:ss.ffffffZ"},
    {"yyyy-mm-ddThh24:mi:ss.ffffff"},
    {"yyyy-mm-ddThh24:mi:ss"},
    {"yyyy-mm-ddThh24:mi:ssTZR"},
    {"yyyy-mm-ddThh24:mi:ss.fffTZR"},
    {"dd.mm.yyyy."},
    {"dd.mm.yyyy. hh24:mi:ss"},
    {"dd.mm.yyyy hh24:mi:ss"},
    {"yyyy/mm/dd hh24:mi:ss"},
    {"mm/dd/yy hh24:mi:ss"},
    // Written as two digits, month, day, whatever the name says.
    {"dd-mm-yy hh24:mi", false,
     R"(^(\d{2})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9])$)"},
    {"mm/dd/yyyy hh:mi:ss AM"},
    {"dd/mm/yyyy hh:mi:ss AM"},
    {"mm/dd/yy hh:mi AM"},
    {"dd/mm/yyyy hh24.mi"},
    {"yyyy_mm_dd_hh24:mi:ss"},
    {"yyyy_mm_dd hh24:mi:ss"},
    {"yyyy_mm_dd hh24_mi_ss"},
    {"yyyy:mm:dd"},
    {"yyyy:mm:dd hh24:mi:ss"},
    {"yyyy:mm:dd hh24:mi:ssTZR"},
    {"yyyy-mm-dd hh24:mi:ss UTC"},
    // Spreadsheet serials: days since 1899-12-30 and their fraction.
    {"Excel Time", false, R"(^0\.(\d*)$)"},
    {"Excel Date", false, R"(^(\d{1,5})$)"},
    {"Excel DateTime", false, R"(^(\d{1,5})\.(\d*)$)"},
    // Times without seconds, and with a fraction after a point, as
    // databases write them.
    {"hh24:mi"},
    {"hh24:mi:ss.f"},
    {"hh24:mi:ss.ff"},
    {"hh24:mi:ss.fff"},
    {"hh24:mi:ss.ffffff"},
};

// The pattern of a format name: each token replaced by its group, each
// separator written as itself, anchored at both ends.
QString BuildPattern(const QString& name, bool twoDigitDate) {
  struct Token {
    const char* Text;
    QString Group;
  };
  const Token tokens[] = {
      {"hh24", Hour},       {"yyyy", Year4},  {"TZR", ZoneOffset},  {"GMT", "(GMT)"},
      {"UTC", "(UTC)"},     {"mon", MonthWord}, {"yy", Year2},
      {"mm", twoDigitDate ? Month2 : Month},    {"dd", twoDigitDate ? Day2 : Day},
      {"dy", Weekday},      {"hh", Hour},     {"mi", Minute},       {"ss", Second},
      {"AM", Designator},
  };
  QString pattern = QStringLiteral("^");
  qsizetype i = 0;
  while (i < name.size()) {
    bool matched = false;
    for (const Token& token : tokens) {
      const QLatin1String text(token.Text);
      if (name.mid(i, text.size()) == text) {
        pattern += token.Group;
        i += text.size();
        matched = true;
        break;
      }
    }
    if (matched) continue;
    const QChar c = name.at(i);
    if (c == 'f') {
      qsizetype n = 1;
      while (i + n < name.size() && name.at(i + n) == 'f') ++n;
      pattern += n == 1 ? QStringLiteral(R"((\d))") : QStringLiteral(R"((\d{%1}))").arg(n);
      i += n;
      continue;
    }
    if (c == '.') pattern += QStringLiteral(R"(\.)");
    else if (c == ' ') pattern += QStringLiteral(R"(\s+)");
    else pattern += c;
    ++i;
  }
  return pattern + "$";
}

}  // namespace

TDateFormatDetector::TDateFormatDetector() {
  InitPatterns();
}

void TDateFormatDetector::InitPatterns() {
  for (const Row& row : Rows) {
    const QString name = QString::fromLatin1(row.Name);
    const QString pattern = row.Pattern ? QString::fromLatin1(row.Pattern) : BuildPattern(name, row.TwoDigitDate);
    FPatterns.append({QRegularExpression(pattern), name});
  }
}

QString TDateFormatDetector::Detect(const QString& value) const {
  const QString prepared = EnclosedText(EnclosedText(UpperCase(Trim(value)), '"'), '\'');
  for (const TDateFormatPattern& pattern : FPatterns)
    if (pattern.Regex.match(prepared).hasMatch()) return pattern.FormatName;
  return CannotDetect;
}
