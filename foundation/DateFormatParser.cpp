#include "foundation/DateFormatParser.h"

#include <cmath>

#include "foundation/NumberFormatParser.h"
#include "foundation/StringUtil.h"
#include "platform/runtime/DateTimeFormat.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

const QString TDateFormatParser::AutoDetect = QStringLiteral("Auto Detect");
const QString TDateFormatParser::DetectPerRecord = QStringLiteral("detect per record");
const QString TDateFormatParser::DefaultFormatName = QStringLiteral("yyyy-mm-dd hh24:mi:ss");
const QString TDateFormatParser::ExcelTime = QStringLiteral("Excel Time");
const QString TDateFormatParser::ExcelDate = QStringLiteral("Excel Date");
const QString TDateFormatParser::ExcelDateTime = QStringLiteral("Excel DateTime");

namespace {

const char* const TokenRows[][2] = {
    {DatePatternGroup::Year4, "YEAR_4_REG"},
    {DatePatternGroup::Year2, "YEAR_2_REG"},
    {DatePatternGroup::Month, "MONTH_D_REG"},
    {DatePatternGroup::Month2, "MONTH_D_2_REG"},
    {DatePatternGroup::MonthWord, "MONTH_W_REG"},
    {DatePatternGroup::Day, "DAY_REG"},
    {DatePatternGroup::Day2, "DAY_2_REG"},
    {DatePatternGroup::Hour, "HOUR_REG"},
    {DatePatternGroup::Minute, "MINUTE_REG"},
    {DatePatternGroup::Second, "SECOND_REG"},
    {R"((\d{3}))", "F3_REG"},
    {R"((\d{6}))", "F6_REG"},
    {R"((\d{7}))", "F7_REG"},
    {R"((\d{9}))", "F9_REG"},
};

const QString ISODateOpen = QStringLiteral("ISODate(\"");
const QString ISODateClose = QStringLiteral("\")");

constexpr qint64 MSecsPerDay = 86400000;

// Every "(" up to the next ")" with no "(" between, in order.
QStringList CollectGroups(const QString& pattern) {
  QStringList groups;
  for (qsizetype open = pattern.indexOf('('); open >= 0; open = pattern.indexOf('(', open + 1)) {
    const qsizetype close = pattern.indexOf(')', open);
    if (close < 0) break;
    const qsizetype inner = pattern.indexOf('(', open + 1);
    if (inner < 0 || inner > close) groups.append(pattern.mid(open, close - open + 1));
  }
  return groups;
}

// Blanks and one enclosing pair of quotes at both ends taken off.
QString PreparedText(const QString& value) {
  return EnclosedText(EnclosedText(Trim(value), '"'), '\'');
}

Exception InvalidDateTime(const QString& value) {
  return Exception("'" + value + "' is not a valid date and time");
}

int PartToInt(const QString& text, int defaultValue) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : defaultValue;
}

// The first three digits of a fraction of any length are its milliseconds.
int FractionToMSecs(const QString& fraction) {
  QString digits = fraction.left(3);
  for (QChar c : digits)
    if (!c.isDigit() || c.unicode() > '9') return 0;
  while (digits.size() < 3) digits += '0';
  return digits.toInt();
}

// A day count from 1899-12-30 and its fraction as a date-time: the time is
// the fraction's absolute value, as spreadsheets read negative serials.
QDateTime SerialToDateTime(double serial, const QString& value) {
  // Beyond year 9999 either way; also keeps the rounding below in range.
  if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6) throw InvalidDateTime(value);
  const qint64 total = std::llround(serial * double(MSecsPerDay));
  const qint64 days = total / MSecsPerDay;
  const qint64 msecs = (total < 0 ? -total : total) % MSecsPerDay;
  const QDate date = QDate(1899, 12, 30).addDays(days);
  if (!date.isValid() || date.year() < 1 || date.year() > 9999) throw InvalidDateTime(value);
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::UTC);
}

QString TextBetweenAnyCase(const QString& text, const QString& left, const QString& right) {
  const qsizetype start = text.indexOf(left, 0, Qt::CaseInsensitive);
  if (start < 0) return {};
  const qsizetype from = start + left.size();
  const qsizetype end = text.indexOf(right, from, Qt::CaseInsensitive);
  return end < 0 ? QString() : text.mid(from, end - from);
}

void AddOnce(QStringList& list, const QString& item) {
  if (IndexOfText(list, item) < 0) list.append(item);
}

}  // namespace

TDateFormatParser::TDateFormatParser(const QLocale& locale)
    : FLocale(locale),
      FDetector(std::make_unique<TDateFormatDetector>()),
      FTranslator(std::make_unique<TDateLocaleTranslator>(locale)) {
  for (const auto& row : TokenRows) FTokenMap.SetValue(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]));
  for (const TDateFormatPattern& pattern : FDetector->Patterns())
    FFormatRegexMap.SetValue(pattern.FormatName, pattern.Regex.pattern());
}

TDateFormatParser::~TDateFormatParser() = default;

void TDateFormatParser::EnsureSetUp() {
  if (FSetUp) return;
  FSetUp = true;
  for (const TDateFormatPattern& pattern : FDetector->Patterns()) {
    const QString dbFormat = TranslateFormat(pattern.FormatName);
    FDBFormatMap.SetValue(dbFormat, pattern.FormatName);
    FNamesOfDBFormat[dbFormat].append(pattern.FormatName);
  }
  InitConvertFormats();
  FOfferedFormats = QStringList{AutoDetect} + FDBFormatMap.Names();
}

const TStringMap& TDateFormatParser::DBFormatMap() {
  EnsureSetUp();
  return FDBFormatMap;
}

const QStringList& TDateFormatParser::ConvertFormats() {
  EnsureSetUp();
  return FConvertFormats;
}

const QStringList& TDateFormatParser::OfferedFormats() {
  EnsureSetUp();
  return FOfferedFormats;
}

void TDateFormatParser::ClearCaches() {
  FMonthNameCache.clear();
  FAmPmCache.clear();
}

QString TDateFormatParser::DetectValueFormat(const QString& value) {
  ClearCaches();
  return FDetector->Detect(value);
}

QString TDateFormatParser::GetDefaultFormat() const {
  return TranslateFormat(DefaultFormatName);
}

QString TDateFormatParser::DetectFormat(const QString& value) {
  const QString format = TranslateFormat(DetectValueFormat(value));
  return UpperCase(format) == "CANNOT DETECT" ? GetDefaultFormat() : format;
}

QString TDateFormatParser::DetectColumnFormat(const QList<QStringList>& rows, int column) {
  if (rows.isEmpty() || column < 0 || column >= rows.first().size()) return GetDefaultFormat();
  // The samples in a notation of their own, each with it; a zero date has
  // the digits of none.
  QStringList values, formats;
  for (const QStringList& row : rows) {
    const QString value = row.value(column);
    if (value.isEmpty() || SameText(value, "N/A") || IsZeroDate(value)) continue;
    const QString format = DetectValueFormat(value);
    if (SameText(format, TDateFormatDetector::CannotDetect)) continue;
    values.append(value);
    formats.append(format);
  }
  if (values.isEmpty()) return GetDefaultFormat();
  // The last sample's notation first, then the others': the first that
  // reads every sample. A date-only value after date-times must not make
  // the column's times unreadable.
  for (qsizetype i = formats.size() - 1; i >= 0; --i) {
    const QString& format = formats.at(i);
    if (formats.indexOf(format, i + 1) >= 0) continue;
    if (ReadsEveryValue(format, values)) return TranslateFormat(format);
  }
  // No one notation reads them all: each value is read in its own.
  return DetectPerRecord;
}

bool TDateFormatParser::IsZeroDate(const QString& value) {
  bool digit = false;
  for (const QChar c : value) {
    if (c.isDigit() && c != '0') return false;
    digit = digit || c.isDigit();
  }
  return digit && (value.contains('-') || value.contains('/'));
}

bool TDateFormatParser::ReadsEveryValue(const QString& format, const QStringList& values) {
  for (const QString& value : values) {
    QDateTime moment;
    TDateValue date;
    try {
      // Read whole, as a value of the column will be, and a valid moment.
      const bool read = IsPerValueFormat(format) ? ReadPerValueDateTime(value, format, moment)
                                                 : TryParseDateTime(value, format, moment) &&
                                                       ReadDateValue(value, format, date, /*ALeadingParts=*/true);
      if (!read) return false;
    } catch (const Exception&) {
      return false;  // a part out of range: 2024-02-30
    }
  }
  return true;
}

QString TDateFormatParser::DetectColumnFormatName(const QList<QStringList>& rows, int column) {
  QString answer = QStringLiteral("CANNOT DETECT");
  if (rows.isEmpty() || column < 0 || column >= rows.first().size()) return answer;
  for (const QStringList& row : rows) {
    const QString value = row.value(column);
    if (!value.isEmpty()) answer = DetectValueFormat(value);
  }
  return answer;
}

QString TDateFormatParser::PrepareValue(const QString& value, const QString& format) {
  EnsureSetUp();
  CurrentValue = value;
  if (value.isEmpty()) return value;
  RequestedFormat = format;
  bool convert = false;
  if (const auto prepared = FPreparedFormats.constFind(format); prepared != FPreparedFormats.constEnd()) {
    CurrentFormat = prepared->Format;
    convert = prepared->IsConvert;
  } else if (LowerCase(format) == DetectPerRecord) {
    CurrentFormat = FDetector->Detect(value);
    convert = IsConvertFormat(CurrentFormat);
  } else {
    CurrentFormat = FormatNameOf(format);
    convert = IsConvertFormat(CurrentFormat);
    FPreparedFormats.insert(format, {CurrentFormat, convert});
  }
  if (convert) ConvertValue();
  else if (CurrentFormat == ExcelDateTime || CurrentFormat == ExcelDate || CurrentFormat == ExcelTime)
    ExcelSerialToText();
  NormalizeValue();
  return CurrentValue;
}

QString TDateFormatParser::FormatNameOf(const QString& format) {
  return FormatNamesOf(format).constFirst();
}

QStringList TDateFormatParser::FormatNamesOf(const QString& format) {
  EnsureSetUp();
  if (FFormatRegexMap.Contains(format)) return {format};
  const auto names = FNamesOfDBFormat.constFind(format);
  return names == FNamesOfDBFormat.constEnd() ? QStringList{format} : *names;
}

const QRegularExpression& TDateFormatParser::CompiledPattern(const QString& pattern) {
  auto found = FCompiled.find(pattern);
  if (found == FCompiled.end())
    found = FCompiled.insert(pattern, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
  return *found;
}

const TDateFormatParser::TFormatPlan& TDateFormatParser::PlanOf(const QString& format) {
  EnsureSetUp();
  auto found = FPlans.constFind(format);
  if (found != FPlans.constEnd()) return *found;
  TFormatPlan plan;
  plan.Names = FormatNamesOf(format);
  const QString& name = plan.Names.constFirst();
  plan.Known = FFormatRegexMap.Contains(name);
  if (plan.Known) {
    const QString pattern = FFormatRegexMap.Value(name);
    plan.AmPm = name.contains("AM");
    plan.Pattern = CompiledPattern(pattern);
    plan.Groups = CollectGroups(pattern);
    for (const QString& group : plan.Groups) plan.Tokens.append(FTokenMap.Value(group));
  }
  return *FPlans.insert(format, plan);
}

bool TDateFormatParser::ReadDateParts(const QString& value, const QString& format, TDateParts& parts) {
  parts = TDateParts();
  FGroupPatterns.clear();
  const TFormatPlan& plan = PlanOf(format);
  if (!plan.Known) return false;
  QString text = PreparedText(value);
  if (plan.AmPm) text = FTranslator->TranslateAmPm(text);
  const QRegularExpressionMatch match = plan.Pattern.match(text);
  if (!match.hasMatch()) return false;

  FGroupPatterns = plan.Groups;
  QString century = QStringLiteral("20");
  QString designator;
  QString previousToken;
  const int groupCount = int(std::min<qsizetype>(FGroupPatterns.size(), match.lastCapturedIndex()));
  for (int i = 0; i < groupCount; ++i) {
    const QString& group = FGroupPatterns.at(i);
    const QString captured = Trim(match.captured(i + 1));
    QString token = plan.Tokens.at(i);
    // Digits right after the seconds are the fraction, however many there
    // are: ".5" and ".25" must not go unread or be taken for a year.
    if (previousToken == "SECOND_REG" && group.startsWith(QLatin1String(R"((\d)"))) token = QStringLiteral("F");
    if (group == QLatin1String(DatePatternGroup::Century)) {
      century = captured;
    } else if (group == QLatin1String(DatePatternGroup::Designator)) {
      designator = UpperCase(captured);
    } else if (token == "YEAR_4_REG") {
      parts.Year = captured;
    } else if (token == "YEAR_2_REG") {
      parts.Year = century + captured;
    } else if (token == "MONTH_D_REG" || token == "MONTH_D_2_REG") {
      parts.Month = captured;
    } else if (token == "MONTH_W_REG") {
      parts.Month = FTranslator->MonthNamesToNumbers(captured);
    } else if (token == "DAY_REG" || token == "DAY_2_REG") {
      parts.Day = captured;
    } else if (token == "HOUR_REG") {
      // The first hour and minute only: a zone offset's must not replace them.
      if (parts.Hour.isEmpty()) parts.Hour = captured;
    } else if (token == "MINUTE_REG") {
      if (parts.Minute.isEmpty()) parts.Minute = captured;
    } else if (token == "SECOND_REG") {
      parts.Second = captured;
    } else if (token.contains('F')) {
      parts.Fraction = captured;
    }
    previousToken = token;
  }

  // On a 12-hour clock 12 AM is midnight and 12 PM noon.
  if (parts.Hour.isEmpty()) return true;
  const QString upper = UpperCase(text);
  const bool pm = upper.contains("PM");
  const bool am = !pm && plan.AmPm && (designator.startsWith('A') || upper.contains("AM"));
  if (pm || am) {
    bool ok = false;
    const int hour = parts.Hour.toInt(&ok);
    if (ok && pm && hour < 12) parts.Hour = QString::number(hour + 12);
    else if (ok && am && hour == 12) parts.Hour = QStringLiteral("00");
  }
  return true;
}

QDateTime TDateFormatParser::ParseDateTime(const QString& value, const QString& format) {
  QDateTime moment;
  if (!TryParseDateTime(value, format, moment)) return QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
  return moment;
}

bool TDateFormatParser::TryParseDateTime(const QString& value, const QString& format, QDateTime& moment) {
  TDateParts parts;
  if (!ReadDateParts(value, format, parts)) return false;
  const QString name = FormatNameOf(format);
  // Formats without date parts: the serial itself, or the wrapped date.
  if (name == ExcelTime || name == ExcelDate || name == ExcelDateTime) {
    moment = SerialToDateTime(PreparedText(value).toDouble(), value);
    return true;
  }
  if (name == "ISODate") {
    const QString inner = TextBetweenAnyCase(PreparedText(value), ISODateOpen, ISODateClose);
    const QString innerFormat = FDetector->Detect(inner);
    if (innerFormat == "ISODate" || innerFormat == TDateFormatDetector::CannotDetect) return false;
    return TryParseDateTime(inner, innerFormat, moment);
  }
  const QDate date(PartToInt(parts.Year, 1900), PartToInt(parts.Month, 1), PartToInt(parts.Day, 1));
  const QTime time(PartToInt(parts.Hour, 0), PartToInt(parts.Minute, 0), PartToInt(parts.Second, 0),
                   FractionToMSecs(parts.Fraction));
  if (!date.isValid() || date.year() < 1 || date.year() > 9999 || !time.isValid()) throw InvalidDateTime(value);
  moment = QDateTime(date, time, Qt::UTC);
  return true;
}

bool TDateFormatParser::IsPerValueFormat(const QString& format) {
  return LowerCase(format) == DetectPerRecord || format == ExcelDateTime || format == ExcelDate ||
         format == ExcelTime;
}

bool TDateFormatParser::IsKnownFormat(const QString& format) {
  return FFormatRegexMap.Contains(FormatNameOf(format));
}

bool TDateFormatParser::ReadPerValueDateTime(const QString& value, const QString& format, QDateTime& moment) {
  EnsureSetUp();
  if (LowerCase(format) == DetectPerRecord) {
    const QString name = FDetector->Detect(value);
    return name != TDateFormatDetector::CannotDetect && TryParseDateTime(value, name, moment);
  }
  double serial = 0;
  if (!ReadSerial(value, serial)) return false;
  moment = SerialToDateTime(serial, value);
  return true;
}

bool TDateFormatParser::ReadDateValue(const QString& value, const QString& format, TDateValue& date,
                                      bool ALeadingParts) {
  EnsureSetUp();
  const QStringList names =
      LowerCase(format) == DetectPerRecord ? QStringList{FDetector->Detect(value)} : PlanOf(format).Names;
  for (const QString& candidate : names)
    if (ReadDateValueOfFormat(value, candidate, date)) return true;
  if (!ALeadingParts) return false;
  const QString& name = names.constFirst();
  // The leading parts of a date-time notation: without its fraction, and
  // its date alone.
  static const QRegularExpression fraction(QStringLiteral(R"([.:]f+$)"));
  static const QRegularExpression time(QStringLiteral(R"([ T]hh.*$)"));
  QString shorter = name;
  for (const QRegularExpression* cut : {&fraction, &time}) {
    const QString candidate = QString(shorter).remove(*cut);
    if (candidate == shorter || candidate.isEmpty()) continue;
    shorter = candidate;
    if (FFormatRegexMap.Contains(shorter) && ReadDateValueOfFormat(value, shorter, date)) return true;
  }
  return false;
}

bool TDateFormatParser::ReadDateValueOfFormat(const QString& value, const QString& name, TDateValue& date) {
  date = TDateValue();
  if (name == ExcelTime || name == ExcelDate || name == ExcelDateTime) {
    double serial = 0;
    if (!ReadSerial(value, serial)) return false;
    const QDateTime moment = SerialToDateTime(serial, value);
    date.HasDate = name != ExcelTime;
    date.HasDay = date.HasDate;
    date.HasTime = name != ExcelDate;
    if (date.HasDate) {
      date.Year = moment.date().year();
      date.Month = moment.date().month();
      date.Day = moment.date().day();
    }
    date.Hour = moment.time().hour();
    date.Minute = moment.time().minute();
    date.Second = moment.time().second();
    if (moment.time().msec() != 0) date.Fraction = QString::asprintf("%03d", moment.time().msec());
    return true;
  }
  if (name == QLatin1String("ISODate")) {
    const QString inner = TextBetweenAnyCase(PreparedText(value), ISODateOpen, ISODateClose);
    const QString innerFormat = FDetector->Detect(inner);
    if (innerFormat == QLatin1String("ISODate") || innerFormat == TDateFormatDetector::CannotDetect) return false;
    return ReadDateValueOfFormat(inner, innerFormat, date);
  }
  TDateParts parts;
  if (!ReadDateParts(value, name, parts)) return false;
  bool ok = true;
  const auto number = [&ok](const QString& text) {
    if (text.isEmpty()) return 0;
    bool read = false;
    const int result = text.toInt(&read);
    ok = ok && read && result >= 0;
    return result;
  };
  date.HasDate = !parts.Year.isEmpty() || !parts.Month.isEmpty() || !parts.Day.isEmpty();
  date.HasDay = !parts.Day.isEmpty();
  date.HasTime = !parts.Hour.isEmpty();
  date.Year = number(parts.Year);
  date.Month = number(parts.Month);
  date.Day = number(parts.Day);
  date.Hour = number(parts.Hour);
  date.Minute = number(parts.Minute);
  date.Second = number(parts.Second);
  for (QChar c : parts.Fraction)
    if (c < '0' || c > '9') ok = false;
  date.Fraction = parts.Fraction;
  if (!ok) return false;
  if (name.contains(QLatin1String("TZR"))) {
    const QString upper = UpperCase(PreparedText(value));
    // The offset: a sign, hours, and minutes with or without a colon, at
    // the end or before a blank (a year may follow it); the last such is it,
    // since the date's own dashes come first.
    static const QRegularExpression zone(QStringLiteral(R"(([+-])(\d{1,2}):?(\d{2})?(?=\s|$))"));
    // It follows the time of day: a day's "-01 " before the time is none.
    const qsizetype time = upper.indexOf(':');
    QRegularExpressionMatch match;
    for (QRegularExpressionMatchIterator it = zone.globalMatch(upper, time < 0 ? 0 : time); it.hasNext();)
      match = it.next();
    if (!match.hasMatch() && !name.endsWith(QLatin1String("yyyy"))) {
      // Without a sign only at the very end, after a blank.
      static const QRegularExpression unsignedZone(QStringLiteral(R"((?<=\s)()(\d{1,2}):?(\d{2})?$)"));
      match = unsignedZone.match(upper);
    }
    // A value that ends with its time of day has no zone at all.
    static const QRegularExpression timeAtEnd(QStringLiteral(R"(\d:\d\d(:\d\d)?([.,]\d+)?$)"));
    date.HasZone = match.hasMatch() || !timeAtEnd.match(upper).hasMatch();
    date.ZoneMinutes = UnreadZone;
    if (match.hasMatch()) {
      const int minutes = match.captured(2).toInt() * 60 + match.captured(3).toInt();
      date.ZoneMinutes = match.captured(1) == "-" ? -minutes : minutes;
    }
  }
  if (name.contains(QLatin1String("UTC")) || name.contains(QLatin1String("GMT")) || name.endsWith('Z')) {
    // A zone named by its letters is UTC; one with an offset after them keeps it.
    date.HasZone = true;
  }
  return true;
}

bool TDateFormatParser::ReadSerial(const QString& value, double& serial) {
  const QString text = Trim(value);
  // The separator is read from the text, never from the machine: "43831,5"
  // reads alike everywhere, and "43,831" not at all.
  const TNumberFormatParser numbers(QChar('.'));
  const TNumberFormat kind = numbers.GetNumberFormat(text);
  if (kind != nfNormal && kind != nfNethedland) return false;
  QString plain;
  try {
    plain = numbers.ToNumberText(text, kind, QStringLiteral("SQL"));
  } catch (const Exception&) {
    return false;
  }
  bool ok = false;
  serial = QLocale::c().toDouble(plain, &ok);
  return ok;
}

void TDateFormatParser::AddConvertFormat(const QString& format) {
  FConvertFormats.append(format);
  FConvertFormatKeys.insert(UpperCase(format));
}

bool TDateFormatParser::IsConvertFormat(const QString& format) {
  EnsureSetUp();
  return FConvertFormatKeys.contains(UpperCase(format));
}

QString TDateFormatParser::TranslateISOFormat(const QString& format) const {
  const QString name = UpperCase(format).contains("ISODATE") ? QStringLiteral("yyyy-mm-ddThh24:mi:ss.fffTZR") : format;
  return TranslateFormat(name);
}

void TDateFormatParser::StripTimeZone() {
  if (!CurrentFormat.contains(QLatin1String("TZR")) && !CurrentFormat.contains(QLatin1String("ISODate"))) return;
  // Only a true suffix goes: one with a sign, or set off by a blank. Without
  // that rule the last digits of a time (10:11:12) would pass for a zone.
  static const QRegularExpression zone(R"([+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$)");
  const QRegularExpressionMatch match = zone.match(CurrentValue);
  if (match.hasMatch()) {
    const qsizetype start = match.capturedStart();
    const QChar first = CurrentValue.at(start);
    const bool hasSign = first == '+' || first == '-' || first == '|';
    if (hasSign || (start > 0 && CurrentValue.at(start - 1).unicode() <= 0x20)) CurrentValue.truncate(start);
  }
  // Detection reads letters in either case, so "gmt" is a suffix too.
  for (const char* suffix : {"GMT", "UTC"})
    if (CurrentValue.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) CurrentValue.chop(3);
}

void TDateFormatParser::UnwrapISODate() {
  if (!CurrentFormat.contains(QLatin1String("ISODate"))) return;
  CurrentValue = TextBetweenAnyCase(CurrentValue, ISODateOpen, ISODateClose);
}

void TDateFormatParser::StripWeekday() {
  if (!CurrentFormat.contains(QLatin1String("dy"))) return;
  const QString marker = CurrentFormat.contains(QLatin1String("dy,")) ? QStringLiteral(",") : QStringLiteral(" ");
  CurrentValue = Trim(TextAfter(CurrentValue, marker));
}

void TDateFormatParser::TranslateAmPm() {
  const bool cached = IndexOfText(FAmPmCache, CurrentFormat) >= 0;
  if (!cached && !(CurrentFormat.contains(QLatin1String("AM")) && FTranslator->HasAmPm(CurrentValue))) return;
  AddOnce(FAmPmCache, CurrentFormat);
  CurrentValue = FTranslator->TranslateAmPm(CurrentValue);
}

void TDateFormatParser::TranslateMonthNames() {
  const bool cached = IndexOfText(FMonthNameCache, CurrentFormat) >= 0;
  if (!cached && !(CurrentFormat.contains(QLatin1String("MON"), Qt::CaseInsensitive) &&
                   FTranslator->HasLocalMonthName(CurrentValue)))
    return;
  AddOnce(FMonthNameCache, CurrentFormat);
  CurrentValue = FTranslator->TranslateMonthNames(CurrentValue);
}

void TDateFormatParser::ExcelSerialToText() {
  double serial = 0;
  if (!ReadSerial(CurrentValue, serial)) serial = 0;
  const QDateTime moment = SerialToDateTime(serial, CurrentValue);
  if (serial < 1) CurrentValue = FormatDateTime("hh:nn:ss", moment, FLocale);
  else if (CurrentValue.contains('.')) CurrentValue = FormatDateTime("yyyy-mm-dd hh:nn:ss", moment, FLocale);
  else CurrentValue = FormatDateTime("yyyy-mm-dd", moment, FLocale);
}
