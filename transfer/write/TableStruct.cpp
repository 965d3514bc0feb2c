#include "transfer/write/TableStruct.h"

#include <QLocale>
#include <QRegularExpression>

#include "dbaccess/dialect/DBUtil.h"
#include "foundation/DateFormatParser.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/DBConvertObjectFactory.h"

// TFieldTypeDictionary

void TFieldTypeDictionary::Add(const QString& AName, TFieldType AType) {
  if (Contains(AName)) throw Exception("Duplicate field name: " + AName);
  SetValue(AName, AType);
}

void TFieldTypeDictionary::SetValue(const QString& AName, TFieldType AType) {
  const QString key = UpperCase(AName);
  if (!FTypes.contains(key)) FNames.append(AName);
  FTypes.insert(key, AType);
}

TFieldType TFieldTypeDictionary::Value(const QString& AName) const {
  TFieldType type = ftUnknown;
  if (!TryGetValue(AName, type)) throw Exception("Field type not found: " + AName);
  return type;
}

bool TFieldTypeDictionary::TryGetValue(const QString& AName, TFieldType& AType) const {
  const auto found = FTypes.constFind(UpperCase(AName));
  if (found == FTypes.constEnd()) return false;
  AType = *found;
  return true;
}

bool TFieldTypeDictionary::Contains(const QString& AName) const {
  return FTypes.contains(UpperCase(AName));
}

void TFieldTypeDictionary::Clear() {
  FNames.clear();
  FTypes.clear();
}

// Sample column tests

namespace SampleColumn {
namespace {

bool IsSkipped(const QString& value) {
  return value.isEmpty() || UpperCase(value) == QLatin1String("N/A");
}

// Whether every value that is not skipped passes; false when none remains.
template <typename Test>
bool EveryValue(const QList<QStringList>& rows, int column, Test test) {
  if (rows.isEmpty() || column < 0 || column >= rows.first().size()) return false;
  bool any = false;
  for (const QStringList& row : rows) {
    const QString value = row.value(column);
    if (IsSkipped(value)) continue;
    if (!test(value)) return false;
    any = true;
  }
  return any;
}

}  // namespace

bool IsNumber(const QList<QStringList>& ARows, int AColumn) {
  static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
  return EveryValue(ARows, AColumn, [](const QString& v) { return plain.match(v).hasMatch(); });
}

bool IsInteger(const QList<QStringList>& ARows, int AColumn) {
  return EveryValue(ARows, AColumn, [](const QString& v) {
    qint64 number = 0;
    return TryStrToInt64(v, number) && number >= INT32_MIN && number <= INT32_MAX;
  });
}

bool IsNumeric(const QList<QStringList>& ARows, int AColumn, const QLocale& ALocale) {
  return EveryValue(ARows, AColumn, [&ALocale](const QString& v) {
    bool ok = false;
    ALocale.toDouble(v, &ok);
    qint64 number = 0;
    return ok || TryStrToInt64(v, number);
  });
}

bool HasLongText(const QList<QStringList>& ARows, int AColumn) {
  if (ARows.isEmpty() || AColumn < 0 || AColumn >= ARows.first().size()) return false;
  for (const QStringList& row : ARows)
    if (row.value(AColumn).size() > 255) return true;
  return false;
}

}  // namespace SampleColumn

// TTableStruct

const QString TTableStruct::AutoDetectFormat = QStringLiteral("auto detect");

namespace {

// A detected format name that stands for a date the destination can read.
bool IsUsableDateFormat(const QString& format) {
  const QString upper = UpperCase(format);
  return upper != QLatin1String("CANNOT DETECT") && !upper.contains(QLatin1String("EXCEL")) &&
         format != QLatin1String("yyyymm") && format != QLatin1String("yymmdd");
}

}  // namespace

TTableStruct::TTableStruct() : FDateParser(std::make_unique<TDateFormatParser>()) {}

TTableStruct::~TTableStruct() = default;

void TTableStruct::Clear() {
  Schema.clear();
  Table.clear();
  UpdateKey.clear();
  KeyFields.clear();
  LoadType = QStringLiteral("Replace");
  DateFormats.Clear();
  NullIfValues.Clear();
  NumberFields.clear();
  AllColumns.clear();
  DBFieldTypes.Clear();
  FieldTypes.Clear();
  FieldNames.clear();
  CreatedForRun = false;
}

void TTableStruct::SetDBType(const QString& AType) {
  if (AType == FDBType) return;
  // The new parser first: a type without a parser leaves the old state.
  std::unique_ptr<TDateFormatParser> parser = AType.isEmpty() ? std::make_unique<TDateFormatParser>()
                                                               : TDBConvertObjectFactory::NewDateFormatParser(AType);
  FDBType = AType;
  FDateParser = std::move(parser);
}

QStringList TTableStruct::FieldTypesText() const {
  QStringList text;
  text.reserve(FieldNames.size());
  for (const QString& name : FieldNames) text.append(name + "=" + FieldTypeName(FieldTypes.Value(name)));
  return text;
}

bool TTableStruct::IsDateTimeField(const QString& AName) const {
  return IsDateTimeFieldType(FieldTypes.Value(AName));
}

bool TTableStruct::HasAutoDetectDateFormat() const {
  for (const QString& format : DateFormats.Values())
    if (SameText(format, AutoDetectFormat)) return true;
  return false;
}

void TTableStruct::CheckSampleColumn(const QList<QStringList>& ARows, const QString& AName, int AIndex,
                                     const QString& AReader) const {
  const int count = int(ARows.first().size());
  if (AIndex > count - 1)
    throw Exception(AReader + ", FieldName: " + AName + " FieldIndex: " + QString::number(AIndex) + " > " +
                    " Source Column Count: " + QString::number(count) + " - 1");
}

void TTableStruct::ReadSourceSample(const QList<QStringList>& ARows) {
  if (ARows.isEmpty()) return;
  for (int i = 0; i < DateFormats.Count(); ++i) {
    if (!SameText(DateFormats.Values().at(i), AutoDetectFormat)) continue;
    const QString name = DateFormats.Names().at(i);
    const int k = IndexOfText(FieldNames, name);
    // A format kept for a field that is not written has no sample column.
    if (k < 0) continue;
    CheckSampleColumn(ARows, name, k, QStringLiteral("TTableStruct.ReadSourceSample"));
    DateFormats.SetValue(name, FDateParser->DetectColumnFormat(ARows, k));
  }
}

void TTableStruct::ReadSourceSampleForToFile(const QList<QStringList>& ARows) {
  if (ARows.isEmpty()) return;
  DateFormats.Clear();
  NumberFields.clear();
  for (int k = 0; k < FieldNames.size(); ++k) {
    const QString& name = FieldNames.at(k);
    CheckSampleColumn(ARows, name, k, QStringLiteral("TTableStruct.ReadSourceSampleForToFile"));
    const QString format = FDateParser->DetectColumnFormatName(ARows, k);
    if (IsUsableDateFormat(format))
      DateFormats.SetValue(name, FDateParser->TranslateFormat(format));
    else if (SampleColumn::IsNumber(ARows, k))
      NumberFields.append(name);
  }
}

void TTableStruct::ReadSourceSampleForFieldTypes(const QList<QStringList>& ARows) {
  FieldTypes.Clear();
  for (const QString& name : FieldNames) FieldTypes.SetValue(name, ftString);
  if (ARows.isEmpty()) return;
  for (int i = 0; i < FieldNames.size(); ++i) {
    const QString& name = FieldNames.at(i);
    CheckSampleColumn(ARows, name, i, QStringLiteral("TTableStruct.ReadSourceSampleForFieldTypes"));
    if (SampleColumn::HasLongText(ARows, i)) {
      FieldTypes.SetValue(name, ftMemo);
      continue;
    }
    QString format = FDateParser->DetectColumnFormatName(ARows, i);
    if (IsUsableDateFormat(format)) {
      format = FDateParser->TranslateFormat(format);
      FieldTypes.SetValue(name, format.contains(QLatin1String("ff")) ? ftTimeStamp : ftDateTime);
    } else if (SampleColumn::IsInteger(ARows, i)) {
      FieldTypes.SetValue(name, ftInteger);
    } else if (SampleColumn::IsNumeric(ARows, i)) {
      FieldTypes.SetValue(name, ftFloat);
    }
  }
}
