#pragma once
// The one object through which the transfer engine handles date values given
// as text: it detects the format of a value or of a column of samples,
// rewrites a value so that the destination database can store it, and reads
// a value into a date-time. The base class knows the format vocabulary of the
// date-format detector; each destination database has a subclass (created by
// class name) that translates format names into its own syntax and rewrites
// the values of some formats itself.
//
// Date-times read here carry no zone: they are held as UTC so that no clock
// change of the local zone moves them; use their date() and time().

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/DateFormatDetector.h"
#include "foundation/DateLocaleTranslator.h"
#include "foundation/StringMap.h"
#include "platform/runtime/Object.h"

class TDateFormatParser : public TObject {
 public:
  // The locale gives the month names and the AM/PM designators; without
  // one, those of no country (English), so that a value reads alike on
  // every machine. Spreadsheet serials read by the same rules as numbers
  // (TNumberFormatParser), whatever the locale.
  explicit TDateFormatParser(const QLocale& locale = QLocale::c());
  ~TDateFormatParser() override;
  TDateFormatParser(const TDateFormatParser&) = delete;
  TDateFormatParser& operator=(const TDateFormatParser&) = delete;

  // What a database subclass overrides.
  // Fills the formats whose values ConvertValue rewrites (AddConvertFormat).
  virtual void InitConvertFormats() {}
  // Rewrites CurrentValue of a format of ConvertFormats.
  virtual void ConvertValue() {}
  // Clean-up applied to every prepared value.
  virtual void NormalizeValue() {}
  // The database's format text of a format name.
  virtual QString TranslateFormat(const QString& format) const { return format; }
  // The database's format text of a value's format; the default format when
  // the value's format cannot be detected.
  virtual QString DetectFormat(const QString& value);
  // The database's format text of a format chosen by the user.
  virtual QString ToDBFormat(const QString& format) const { return format; }

  void ClearCaches();
  // The detector's format name of the value, or "Cannot Detect".
  QString DetectValueFormat(const QString& value);
  // TranslateFormat of "yyyy-mm-dd hh24:mi:ss".
  QString GetDefaultFormat() const;
  // The translated format of the column's samples: of the notations of its
  // samples (empty, "N/A", zero and undetectable values skipped), the last
  // sample's first, the first that reads every sample; "detect per record"
  // when none does; the default format without a usable sample.
  QString DetectColumnFormat(const QList<QStringList>& rows, int column);
  // The untranslated format name of the last non-empty sample, which may be
  // "Cannot Detect"; "CANNOT DETECT" without rows or column.
  QString DetectColumnFormatName(const QList<QStringList>& rows, int column);
  // The value rewritten for the database. The format is a format name, a
  // database format text, or "detect per record" (in any case).
  QString PrepareValue(const QString& value, const QString& format);
  // The date-time the value stands for, read by a format name (or a database
  // format text); 1900-01-01 00:00 when the value does not match the format.
  // Raises when a part is out of range.
  QDateTime ParseDateTime(const QString& value, const QString& format);
  // The same; false instead of 1900-01-01 when the value does not match.
  bool TryParseDateTime(const QString& value, const QString& format, QDateTime& moment);
  // "detect per record" (in any case) and the three Excel kinds: formats
  // whose values are read one by one, which no database format text names.
  static bool IsPerValueFormat(const QString& format);
  // A format name of the detector's table, or a database format text of one.
  bool IsKnownFormat(const QString& format);
  // The date-time of a value of such a format: read in the notation detected
  // for it, or as a spreadsheet serial. False when the value's notation is
  // unknown or it is no number; raises when a part is out of range.
  bool ReadPerValueDateTime(const QString& value, const QString& format, QDateTime& moment);

  // A date, a time or both, as a value writes them: the fraction of the
  // seconds with its digits as written, and the zone offset when it has one
  // (Z, UTC and GMT are offset 0). A part the notation lacks is 0.
  struct TDateValue {
    bool HasDate = false;
    bool HasTime = false;
    bool HasDay = false;  // false for a year and month alone ("yyyymm")
    bool Negative = false;  // a time alone before zero ("-01:00:00")
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    QString Fraction;
    bool HasZone = false;
    int ZoneMinutes = 0;  // UnreadZone when the notation has a zone it does not write plainly
  };
  static constexpr int UnreadZone = -100000;
  // The value read by a format name or database format text, by the format
  // detected for it ("detect per record"), or as a spreadsheet serial (the
  // Excel kinds); the parts are not checked against the calendar. With
  // ALeadingParts a value that holds only the format's leading parts (no
  // fraction, or the date alone) is read too. False when the value is
  // written otherwise.
  bool ReadDateValue(const QString& value, const QString& format, TDateValue& date, bool ALeadingParts = false);
  // The format name a format name or database format text stands for: the
  // one ReadDateValue tries first.
  QString FormatNameOf(const QString& format);

  // Database format text -> format name; of two names with the same text,
  // the later one.
  const TStringMap& DBFormatMap();
  const QStringList& ConvertFormats();
  // "Auto Detect", then every database format text in table order.
  const QStringList& OfferedFormats();
  const QStringList& GroupPatterns() const { return FGroupPatterns; }
  const QStringList& MonthNameCache() const { return FMonthNameCache; }
  const QStringList& AmPmCache() const { return FAmPmCache; }
  const TDateFormatDetector& Detector() const { return *FDetector; }
  const TDateLocaleTranslator& Translator() const { return *FTranslator; }

  static const QString AutoDetect;       // "Auto Detect"
  static const QString DetectPerRecord;  // "detect per record"
  static const QString DefaultFormatName;  // "yyyy-mm-dd hh24:mi:ss"
  static const QString ExcelTime, ExcelDate, ExcelDateTime;

 protected:
  // The parts of a value as its format's pattern reads them, as texts ("" when
  // the format has no such part). The hour already follows the designator
  // (2 PM is "14", 12 AM "00").
  struct TDateParts {
    QString Year, Month, Day, Hour, Minute, Second, Fraction;
  };
  // Matches the value (blanks and one pair of quotes at both ends taken off,
  // letters in either case) against the format's pattern and names its
  // groups; false when the format is unknown or the value does not match.
  // Fills GroupPatterns.
  bool ReadDateParts(const QString& value, const QString& format, TDateParts& parts);

  void AddConvertFormat(const QString& format);
  bool IsConvertFormat(const QString& format);
  // A name containing "ISODATE" (any case) is read as
  // "yyyy-mm-ddThh24:mi:ss.fffTZR"; then TranslateFormat.
  QString TranslateISOFormat(const QString& format) const;

  // Helpers on CurrentValue and CurrentFormat.
  // For formats with "TZR" or "ISODate": a trailing zone offset (one with a
  // sign, or after a blank), then a trailing "GMT" or "UTC", removed.
  void StripTimeZone();
  // For "ISODate": the text between ISODate(" and ") ("" without them).
  void UnwrapISODate();
  // For formats with "dy": the trimmed text after the first "," (for "dy,")
  // or after the first blank.
  void StripWeekday();
  // The locale's designators become "AM" and "PM" for formats with "AM".
  void TranslateAmPm();
  // The locale's month names become the English ones for formats with "mon".
  void TranslateMonthNames();
  // A spreadsheet serial (days since 1899-12-30) as "hh:nn:ss" below 1, as
  // "yyyy-mm-dd hh:nn:ss" when written with a fraction, else "yyyy-mm-dd".
  void ExcelSerialToText();

  QString RequestedFormat;  // the format argument of the last PrepareValue
  QString CurrentFormat;    // the format name in force for CurrentValue
  QString CurrentValue;     // the value being prepared

 private:
  // The maps that depend on the subclass's TranslateFormat and
  // InitConvertFormats, made on first use (virtual calls do not reach a
  // subclass from the constructor).
  void EnsureSetUp();
  const QRegularExpression& CompiledPattern(const QString& pattern);
  // A spreadsheet serial: a plain number, or one of a decimal comma.
  static bool ReadSerial(const QString& value, double& serial);
  // "0000-00-00", "00/00/0000 00:00:00": no digit but zeros, with a date's
  // separator.
  static bool IsZeroDate(const QString& value);
  bool ReadsEveryValue(const QString& format, const QStringList& values);
  // Every format name a database format text stands for, in the detector's
  // order; the format itself when it is a name.
  QStringList FormatNamesOf(const QString& format);
  // ReadDateValue by one format name.
  bool ReadDateValueOfFormat(const QString& value, const QString& name, TDateValue& date);

  // What reading a value by one format takes, worked out once for the
  // format: a column's every value is read by the same one.
  struct TFormatPlan {
    QStringList Names;  // FormatNamesOf the format
    bool Known = false; // a pattern reads its first name
    bool AmPm = false;
    QRegularExpression Pattern;
    QStringList Groups;  // the pattern's groups in order, and each one's token
    QStringList Tokens;
  };
  const TFormatPlan& PlanOf(const QString& format);

  QLocale FLocale;
  std::unique_ptr<TDateFormatDetector> FDetector;
  std::unique_ptr<TDateLocaleTranslator> FTranslator;
  TStringMap FTokenMap;
  TStringMap FFormatRegexMap;
  TStringMap FDBFormatMap;
  // Database format text -> the names that translate to it. Letter case
  // tells formats apart here ("%Y" four digits, "%y" two), unlike in the
  // map above.
  QHash<QString, QStringList> FNamesOfDBFormat;
  QStringList FConvertFormats;
  QSet<QString> FConvertFormatKeys;  // upper case: asked for every value
  QStringList FGroupPatterns;
  QStringList FMonthNameCache;
  QStringList FAmPmCache;
  QStringList FOfferedFormats;
  QHash<QString, QRegularExpression> FCompiled;  // case-insensitive patterns by text
  QHash<QString, TFormatPlan> FPlans;            // by format name or database format text
  // What PrepareValue made of each fixed format it was given: a column asks
  // with one format for each of its values.
  struct TPreparedFormat {
    QString Format;
    bool IsConvert = false;
  };
  QHash<QString, TPreparedFormat> FPreparedFormats;
  bool FSetUp = false;
};
