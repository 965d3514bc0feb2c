#include "transfer/write/SqlCreator.h"

#include <QRegularExpression>


#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/DataStructUtil.h"
#include "foundation/DateFormatParser.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/StringUtil.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/DateLiteral.h"
#include "transfer/write/SqlLiteral.h"
#include "transfer/write/TableStruct.h"

using namespace SqlLiterals;

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString Null = QStringLiteral("null");
const QString ParamNameMarker = QStringLiteral("ParamName");

bool IsNameChar(QChar c) {
  return c.isLetterOrNumber() || c == '_';
}

// The places of a parameter reference in a statement: outside quoted text,
// and neither the tail of a longer reference nor the head of one.
QList<qsizetype> ReferencePositions(const QString& sql, const QString& reference, bool backslashEscapes,
                                    bool bracketNames) {
  QList<qsizetype> positions;
  const qsizetype n = sql.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = sql.at(i);
    if (c == '\'' || c == '"' || c == '`' || (c == '[' && bracketNames)) {
      const QChar close = c == '[' ? QChar(']') : c;
      for (++i; i < n; ++i) {
        if (backslashEscapes && sql.at(i) == '\\' && c != '`' && c != '[') {
          ++i;
          continue;
        }
        if (sql.at(i) != close) continue;
        if (close != ']' && i + 1 < n && sql.at(i + 1) == close) {
          ++i;
          continue;
        }
        break;
      }
      ++i;
      continue;
    }
    const qsizetype end = i + reference.size();
    if (c == ':' && QStringView(sql).mid(i, reference.size()) == reference &&
        (i == 0 || (!IsNameChar(sql.at(i - 1)) && sql.at(i - 1) != ':')) && (end >= n || !IsNameChar(sql.at(end)))) {
      positions.append(i);
      i = end;
      continue;
    }
    ++i;
  }
  return positions;
}

}  // namespace

TSqlCreator::TSqlCreator() = default;
TSqlCreator::~TSqlCreator() = default;

void TSqlCreator::SetTableStruct(TTableStruct* AStruct) {
  FStruct = AStruct;
  FDBHelper = TDBObjectFactory::CreateDBHelper(AStruct->DBType());
  FDBHelper->SetConnection(FConnection);
  FPrepared = false;
}

void TSqlCreator::SetConnection(TUniConnection* AConnection) {
  FConnection = AConnection;
  if (FDBHelper) FDBHelper->SetConnection(AConnection);
}

void TSqlCreator::CheckStruct() const {
  if (FStruct == nullptr) throw Exception(QStringLiteral("TSqlCreator: no table structure is set"));
}

const QString& TSqlCreator::GetLoadType() const { return FStruct->LoadType; }
const QString& TSqlCreator::DBType() const { return FStruct->DBType(); }
const QString& TSqlCreator::Schema() const { return FStruct->Schema; }
const QString& TSqlCreator::Table() const { return FStruct->Table; }
const QString& TSqlCreator::UpdateKey() const { return FStruct->UpdateKey; }
const QStringList& TSqlCreator::FieldNames() const { return FStruct->FieldNames; }
TStringMap& TSqlCreator::DateFormats() const { return FStruct->DateFormats; }
const TFieldTypeDictionary& TSqlCreator::FieldTypes() const { return FStruct->FieldTypes; }
const TStringMap& TSqlCreator::NullIfValues() const { return FStruct->NullIfValues; }
TDateFormatParser& TSqlCreator::DateParser() const { return FStruct->DateParser(); }

TFieldType TSqlCreator::GetFieldType(int i) const {
  TFieldType type = ftUnknown;
  FStruct->FieldTypes.TryGetValue(FieldNames().at(i), type);
  return type;
}

QString TSqlCreator::GetFieldDBType(int i) const {
  return FStruct->DBFieldTypes.Value(FieldNames().at(i));
}

int TSqlCreator::WrittenFieldCount() const {
  const int count = FPrepared ? int(FSlots.size()) : int(FieldNames().size());
  return FSourceFieldCount < 0 ? count : std::min(count, FSourceFieldCount);
}

bool TSqlCreator::IsDateField(const QString& AName) const { return FDateFields.contains(UpperCase(AName)); }
bool TSqlCreator::IsNumberField(const QString& AName) const { return FNumberFields.contains(UpperCase(AName)); }
bool TSqlCreator::IsLobField(const QString& AName) const { return FLobFields.contains(UpperCase(AName)); }

bool TSqlCreator::IsEmptyDateValue(QStringView AValue) {
  return IsEmptyValueWord(AValue);
}

void TSqlCreator::NoteNumberKind(TFieldSlot& ASlot, TNumberFormat AKind) {
  // Each kind once per field: every value is read by its own notation.
  const quint32 bit = 1u << unsigned(AKind);
  if (AKind == nfUndefined || (ASlot.NumberKindsSeen & bit) != 0) return;
  ASlot.NumberKindsSeen |= bit;
  TLog::Global().Debug("In TSqlCreator.ParseNumber, " + ASlot.Name + " => " + NumberFormatName(AKind));
}

void TSqlCreator::ClearDateFormats() {
  DateFormats().Clear();
  for (TFieldSlot& slot : FSlots) {
    slot.DateFormat.clear();
    slot.DateMode = DateModeOf(slot);
    slot.IsoShape.clear();
  }
}

QString TSqlCreator::QuoteName(const QString& AName) const {
  return FDBHelper->QuoteName(AName);
}

QString TSqlCreator::GetQualifiedTableName() const {
  return FDBHelper->GetQualifiedName(Schema(), Table());
}

// Preparation.

void TSqlCreator::EnsurePrepared() {
  if (!FPrepared) Prepare();
}

void TSqlCreator::Prepare() {
  CheckStruct();
  DateParser().ClearCaches();
  FUnquotedDateValue = FDBHelper->GetUnquotedDateValue();
  const QStringList& names = FieldNames();

  FParamNames.clear();
  QSet<QString> usedParams;  // parameters match without regard to case
  for (const QString& name : names) {
    QString param = FieldNameToParamName(name);
    while (usedParams.contains(UpperCase(param))) param = NextNumberedName(param, 30, 4);
    usedParams.insert(UpperCase(param));
    FParamNames.append(param);
  }

  ClassifyFields();

  FSlots.clear();
  FSlots.resize(size_t(names.size()));
  FValueExpressions.clear();
  for (int i = 0; i < names.size(); ++i) {
    TFieldSlot& slot = FSlots[size_t(i)];
    slot.Name = names.at(i);
    slot.Reference = ":" + FParamNames.at(i);
    slot.Type = GetFieldType(i);
    const QString upper = UpperCase(slot.Name);
    slot.Class = FDateFields.contains(upper)     ? TFieldClass::Date
                 : FNumberFields.contains(upper) ? TFieldClass::Number
                 : FLobFields.contains(upper)    ? TFieldClass::Lob
                                                 : TFieldClass::Plain;
    slot.HasNullIf = NullIfValues().Contains(slot.Name);
    slot.NullIf = NullIfValues().Value(slot.Name);
    slot.DateFormat = DateFormats().Value(slot.Name);
    slot.NumberKindsSeen = 0;
    slot.Target = TargetColumnOf(slot, GetFieldDBType(i));
    FValueExpressions.append(BuildValueExpression(slot, GetFieldDBType(i)));
    slot.DateMode = DateModeOf(slot);
    slot.IsoShape = slot.DateMode == TDateMode::Format ? IsoShapeOf(DateParser().FormatNameOf(slot.DateFormat)) : QString();
    slot.BareMarker = slot.StringToDateCall && !slot.IsoShape.isEmpty();
    if (slot.Target.HoldsInstant) FSessionZone.Read(FConnection, FDBHelper->GetSessionTimeZoneSql());
  }
  FPrepared = true;
}

void TSqlCreator::ClassifyFields() {
  FDateFields.clear();
  FNumberFields.clear();
  FLobFields.clear();
  FHasBinaryLob = false;
  const TFieldTypeDictionary& types = FieldTypes();
  if (types.IsEmpty()) {
    // File-shaped destinations know their dates by format and their numbers
    // by sample.
    for (const QString& name : DateFormats().Names()) FDateFields.insert(UpperCase(name));
    const QStringList& numbers = FExplicitNumberFields.isEmpty() ? FStruct->NumberFields : FExplicitNumberFields;
    for (const QString& name : numbers) FNumberFields.insert(UpperCase(name));
    return;
  }
  for (const QString& name : FieldNames()) {
    TFieldType type = ftUnknown;
    types.TryGetValue(name, type);
    if (IsDateTimeFieldType(type)) {
      FDateFields.insert(UpperCase(name));
    } else if (IsNumericFieldType(type)) {
      FNumberFields.insert(UpperCase(name));
    } else if (IsLobFieldType(type)) {
      FLobFields.insert(UpperCase(name));
      if (IsBlobFieldType(type)) FHasBinaryLob = true;
    }
  }
}

TTargetColumn TSqlCreator::TargetColumnOf(const TFieldSlot& ASlot, const QString& ADBTypeText) const {
  // File-shaped destinations know only their date and number fields.
  const bool typed = !FieldTypes().IsEmpty();
  const TFieldType type = ASlot.Class == TFieldClass::Date && !typed ? ftDateTime : ASlot.Type;
  TTargetColumn column = TTargetColumn::Of(type, ADBTypeText, typed && FDBHelper->ConvertsToColumnTypes());
  if (ASlot.Class == TFieldClass::Number && !column.IsNumber()) column.Kind = TTargetColumn::TKind::Number;
  return column;
}

QString TSqlCreator::IsoShapeOf(const QString& AFormat) {
  static const QRegularExpression isoFormat(QStringLiteral("^yyyy-mm-dd( hh24:mi(:ss(\\.f{1,6})?)?)?$"));
  const QString format = LowerCase(AFormat);
  if (!isoFormat.match(format).hasMatch()) return QString();
  QString shape = format;
  static const std::pair<const char*, const char*> parts[] = {{"yyyy", "9999"}, {"hh24", "99"}, {"mm", "99"},
                                                               {"dd", "99"},     {"mi", "99"},   {"ss", "99"}};
  for (const auto& [part, digits] : parts)
    shape.replace(QLatin1String(part), QLatin1String(digits));
  return shape.replace(QLatin1Char('f'), QLatin1Char('9'));
}

TSqlCreator::TDateMode TSqlCreator::DateModeOf(const TFieldSlot& ASlot) const {
  if (ASlot.Class != TFieldClass::Date) return TDateMode::Plain;
  const QString& format = ASlot.DateFormat;
  if (Trim(format).isEmpty() || LowerCase(format) == TTableStruct::AutoDetectFormat) return TDateMode::Plain;
  if (TDateFormatParser::IsPerValueFormat(format)) return TDateMode::PerValue;
  // A format of the notations known here is read here; any other (one of
  // the database's own, or a whole expression) is left to the database.
  return DateParser().IsKnownFormat(format) ? TDateMode::Format : TDateMode::Database;
}

QString TSqlCreator::BuildValueExpression(TFieldSlot& ASlot, const QString& ADBTypeText) const {
  if (ASlot.Class == TFieldClass::Date) return DateExpression(ASlot, ADBTypeText);
  if (ASlot.Class == TFieldClass::Lob && !ADBTypeText.isEmpty()) {
    const QString text = FDBHelper->GetLobParamText(ASlot.Reference.mid(1), ADBTypeText);
    const qsizetype at = text.indexOf(ASlot.Reference);
    if (at < 0) throw Exception("TSqlCreator: the value expression of " + ASlot.Name + " holds no parameter: " + text);
    ASlot.ExprBefore = text.left(at);
    ASlot.ExprAfter = text.mid(at + ASlot.Reference.size());
    return text;
  }
  return PlainExpression(ASlot, ADBTypeText);
}

QString TSqlCreator::PlainExpression(TFieldSlot& ASlot, const QString& ADBTypeText) const {
  const QString text =
      ADBTypeText.isEmpty() ? ASlot.Reference : FDBHelper->GetParamText(ASlot.Reference.mid(1), ADBTypeText);
  const qsizetype at = text.indexOf(ASlot.Reference);
  if (at < 0) throw Exception("TSqlCreator: the value expression of " + ASlot.Name + " holds no parameter: " + text);
  ASlot.ExprBefore = text.left(at);
  ASlot.ExprAfter = text.mid(at + ASlot.Reference.size());
  return text;
}

QString TSqlCreator::DateExpression(TFieldSlot& ASlot, const QString& ADBTypeText) const {
  ASlot.ExprBefore.clear();
  ASlot.ExprAfter.clear();
  ASlot.DateReadPerValue = false;
  ASlot.StringToDateCall = false;
  if (!FDBHelper->SupportsStringToDateFunction()) return PlainExpression(ASlot, ADBTypeText);
  // No string-to-date format fits values of many notations, nor the times
  // beyond a day or before zero that a time column holds: those values go
  // as databases read them.
  const bool timeOfKnownFormat = ASlot.Target.Checked && ASlot.Target.Kind == TTargetColumn::TKind::Time &&
                                 DateParser().IsKnownFormat(ASlot.DateFormat);
  if (TDateFormatParser::IsPerValueFormat(ASlot.DateFormat) || timeOfKnownFormat) {
    ASlot.DateReadPerValue = true;
    return PlainExpression(ASlot, ADBTypeText);
  }
  const TFieldType kind = FieldTypes().IsEmpty() ? ftDateTime : ASlot.Type;
  const QString format = DateParser().ToDBFormat(ASlot.DateFormat);
  if (Trim(format).isEmpty() || LowerCase(format) == TTableStruct::AutoDetectFormat)
    return PlainExpression(ASlot, ADBTypeText);
  const qsizetype marker = format.indexOf(ParamNameMarker);
  if (marker < 0) {
    // The format stays one string literal whatever it holds.
    ASlot.ExprBefore = FDBHelper->GetStringToDateFunction(kind) + "(";
    ASlot.ExprAfter = ",'" + FDBHelper->EscapeString(format) + "')";
    ASlot.StringToDateCall = true;
  } else {
    // A format may be a whole expression around its parameter.
    ASlot.ExprBefore = format.left(marker);
    ASlot.ExprAfter = format.mid(marker + ParamNameMarker.size());
  }
  return ASlot.ExprBefore + ASlot.Reference + ASlot.ExprAfter;
}

// Statements.

QStringList TSqlCreator::WrittenNames() const {
  return FieldNames().mid(0, WrittenFieldCount());
}

QStringList TSqlCreator::WrittenExpressions() const {
  return FValueExpressions.mid(0, WrittenFieldCount());
}

QString TSqlCreator::GetWriteSql() {
  Prepare();
  return GetWriteSqlOf(WrittenExpressions());
}

QString TSqlCreator::GetWriteSqlOf(const QStringList& AValueTexts) {
  EnsurePrepared();
  if (AValueTexts.size() != WrittenFieldCount())
    throw Exception("TSqlCreator: " + QString::number(AValueTexts.size()) + " values for " +
                    QString::number(WrittenFieldCount()) + " fields of " + Table());
  const QString mode = LowerCase(GetLoadType());
  if (mode == QLatin1String("update")) return UpdateSqlOf(AValueTexts);
  if (mode == QLatin1String("upsert")) return UpsertSqlOf(AValueTexts);
  return InsertSqlOf(AValueTexts);
}

QString TSqlCreator::InsertSqlOf(const QStringList& AExpressions) {
  return GetInsertHeadSql() + "(" + AExpressions.join(',') + ") ";
}

QString TSqlCreator::GetInsertHeadSql() {
  EnsurePrepared();
  return "insert into " + GetQualifiedTableName() + " (" + FDBHelper->QuoteNameList(WrittenNames()) + ") " + CRLF +
         "  values ";
}

QString TSqlCreator::GetMarkerRowSql() {
  EnsurePrepared();
  QString row = QStringLiteral("(");
  for (int i = 0; i < WrittenFieldCount(); ++i) {
    const TFieldSlot& slot = FSlots.at(size_t(i));
    if (i > 0) row += ',';
    row += slot.BareMarker ? QStringLiteral("?") : slot.ExprBefore + '?' + slot.ExprAfter;
  }
  return row + ')';
}

TSqlCreator::TLiteral TSqlCreator::ReadMarkerLiteral(int i, const TRowValue& AValue) {
  EnsurePrepared();
  return ReadLiteral(i, AValue, FSlots.at(size_t(i)).BareMarker);
}

QString TSqlCreator::GetUpdateSql() {
  EnsurePrepared();
  return UpdateSqlOf(WrittenExpressions());
}

QString TSqlCreator::UpdateSqlOf(const QStringList& AExpressions) {
  const int count = WrittenFieldCount();
  int key = -1;
  for (int i = 0; i < count && key < 0; ++i)
    if (SameText(FieldNames().at(i), UpdateKey())) key = i;
  if (Trim(UpdateKey()).isEmpty() || key < 0)
    throw Exception("Can not update " + Table() + ": the Update Key \"" + UpdateKey() +
                    "\" is not one of the fields written, and an UPDATE without it would change every row.");
  QStringList assignments;
  for (int i = 0; i < count; ++i)
    if (!SameText(FieldNames().at(i), UpdateKey()))
      assignments.append(QuoteName(FieldNames().at(i)) + "=" + AExpressions.at(i));
  const QString quotedKey = QuoteName(FieldNames().at(key));
  // A row of key fields only still makes a valid statement that changes nothing.
  if (assignments.isEmpty()) assignments.append(quotedKey + "=" + quotedKey);
  return "update " + GetQualifiedTableName() + " set " + assignments.join(',') + CRLF + "where " + quotedKey + "=" +
         AExpressions.at(key) + " ";
}

QString TSqlCreator::GetUpsertSql() {
  EnsurePrepared();
  return UpsertSqlOf(WrittenExpressions());
}

QString TSqlCreator::UpsertSqlOf(const QStringList& AExpressions) {
  return FDBHelper->GetUpsertSql(Schema(), Table(), UpdateKey(), WrittenNames(), AExpressions);
}

QString TSqlCreator::GetInsertSql() {
  Prepare();
  return InsertSqlOf(WrittenExpressions());
}

QString TSqlCreator::GetUpdateOnDuplicateKeySql() const {
  return FDBHelper->GetUpdateOnDuplicateKeySql(UpdateKey(), WrittenNames());
}

QString TSqlCreator::GetDeleteSql() {
  return "delete from " + GetQualifiedTableName();
}

QString TSqlCreator::GetTruncateSql() {
  return "truncate table " + GetQualifiedTableName();
}

// Literals.

void TSqlCreator::AppendQuoted(QString& AText, const QString& AValue) const {
  AText += '\'';
  AText += FDBHelper->EscapeString(AValue);
  AText += '\'';
}

TSqlCreator::TLiteral TSqlCreator::ReadLiteral(int i, const TRowValue& AValue, bool APlainParameter) {
  EnsurePrepared();
  TFieldSlot& slot = FSlots.at(size_t(i));
  const bool date = slot.Class == TFieldClass::Date;
  if (AValue.IsNull()) return TLiteral::OfNull(date);
  // A field's NULL-IF text, letter case ignored, is NULL; a BLOB is no text.
  if (slot.HasNullIf && AValue.Kind() != TRowValue::TKind::Blob && SameText(slot.NullIf, AValue.Text()))
    return TLiteral::OfNull(date);
  if (date) return ReadDateLiteral(slot, AValue, APlainParameter);
  if (slot.Target.IsNumber()) {
    TNumberFormat notation = nfUndefined;
    TLiteral literal = NumberLiteral(slot.Target, AValue, FNumberParser, notation);
    NoteNumberKind(slot, notation);
    if (slot.Type == ftBoolean && literal.Kind != TLiteral::TKind::Null &&
        LowerCase(DBType()).contains(QLatin1String("postgres")))
      return TLiteral::OfWord(literal.Kind == TLiteral::TKind::Integer && literal.Int == 0 ? QStringLiteral("False")
                                                                                              : QStringLiteral("True"));
    return literal;
  }
  if (slot.Target.Kind == TTargetColumn::TKind::Binary) return BytesLiteral(slot.Target, AValue);
  return TextLiteral(slot.Target, AValue);
}

TSqlCreator::TLiteral TSqlCreator::ReadDateLiteral(const TFieldSlot& ASlot, const TRowValue& AValue,
                                                   bool APlainParameter) {
  if (AValue.Kind() == TRowValue::TKind::Blob) throw Exception(QStringLiteral("A BLOB is not a date."));
  if (AValue.IsBrokenText()) throw Exception(QStringLiteral("The text is not valid UTF-8, so it is no date."));
  const bool number = AValue.IsNumber();
  const QString value = number ? AValue.Text() : WithoutAmpersandQuotesAndBreaks(AValue.Chars());
  const QStringView trimmed = TrimView(value);
  if (!number) {
    if (IsEmptyDateValue(trimmed)) return TLiteral::OfNull(true);
    if (!FUnquotedDateValue.isEmpty() && trimmed.compare(FUnquotedDateValue, Qt::CaseInsensitive) == 0)
      return TLiteral::OfWord(LowerCase(trimmed.toString()), true);
  }
  if (ASlot.DateMode == TDateMode::Database) {
    // The database reads it by its own format; nothing here knows that format.
    return TLiteral::OfText(DateParser().PrepareValue(value, ASlot.DateFormat));
  }
  TDateFormatParser::TDateValue date;
  bool read = false;
  bool canonical = false;
  bool ofShape = false;  // read by the slot's IsoShape
  switch (ASlot.DateMode) {
    case TDateMode::Plain:
      // A number is no date unless the column's format says how to read one.
      if (number) throw Exception(value + " is a number, not a date.");
      read = DateLiteral::ReadIsoText(trimmed, date, canonical);
      if (!read) {
        // Read in another notation, it goes as the databases write dates.
        canonical = false;
        read = ReadInItsOwnNotation(value, date);
      }
      break;
    case TDateMode::PerValue:
      if (LowerCase(ASlot.DateFormat) == TDateFormatParser::DetectPerRecord) {
        if (number) throw Exception(value + " is a number, not a date.");
        read = ReadInItsOwnNotation(value, date);
      } else {
        read = DateParser().ReadDateValue(value, ASlot.DateFormat, date);
      }
      break;
    default:
      ofShape = ReadByIsoShape(ASlot, value, date);
      read = ofShape || DateParser().ReadDateValue(value, ASlot.DateFormat, date, /*ALeadingParts=*/true);
      // A time column holds times no time-of-day format reads: a time
      // written as databases write it reads only as that time.
      if (!read && ASlot.Target.Kind == TTargetColumn::TKind::Time)
        read = DateLiteral::ReadIsoText(trimmed, date, canonical) && !date.HasDate;
      break;
  }
  if (!read) {
    if (ASlot.DateMode == TDateMode::Format)
      throw Exception("'" + trimmed.toString() + "' is not a date in the column's format " + ASlot.DateFormat + ".");
    throw Exception("'" + trimmed.toString() + "' is not a date.");
  }
  const bool byFormat = ASlot.DateMode == TDateMode::Format && !APlainParameter && !ASlot.DateReadPerValue;
  DateLiteral::Check(ASlot.Target, date, trimmed, !byFormat);
  if (DateLiteral::TakesAsInstant(ASlot.Target, date)) {
    FSessionZone.ToSessionWallTime(date, trimmed);
    // Another wall time than the value's: written again, in the notation
    // the statement reads.
    if (byFormat && ASlot.StringToDateCall)
      return TLiteral::OfText(DateLiteral::TextOfFormat(date, DateParser().ToDBFormat(ASlot.DateFormat)));
    return TLiteral::OfText(DateLiteral::Text(ASlot.Target, date));
  }
  // A format the statement converts by gets the value as the format reads it.
  // A value of the shape is what the format reads already.
  if (byFormat) return TLiteral::OfText(ofShape ? value : DateParser().PrepareValue(value, ASlot.DateFormat));
  if (ofShape && DateLiteral::KeepsText(ASlot.Target, date)) return TLiteral::OfText(value);
  if (canonical && DateLiteral::KeepsText(ASlot.Target, date))
    return TLiteral::OfText(trimmed.size() == AValue.Chars().size() ? AValue.Chars() : trimmed.toString());
  return TLiteral::OfText(DateLiteral::Text(ASlot.Target, date));
}

bool TSqlCreator::ReadByIsoShape(const TFieldSlot& ASlot, const QString& AValue, TDateFormatParser::TDateValue& ADate) {
  const QString& shape = ASlot.IsoShape;
  if (shape.isEmpty() || AValue.size() != shape.size()) return false;
  for (qsizetype i = 0; i < shape.size(); ++i) {
    const QChar c = AValue.at(i);
    if (shape.at(i) == QLatin1Char('9') ? !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) : c != shape.at(i))
      return false;
  }
  // A date of the calendar only: the format's own reading judges the zero
  // date and the days no month has.
  bool canonical = false;
  TDateFormatParser::TDateValue date;
  if (!DateLiteral::ReadIsoText(AValue, date, canonical) || date.Month < 1 || date.Day < 1) return false;
  ADate = date;
  return true;
}

bool TSqlCreator::ReadInItsOwnNotation(const QString& AValue, TDateFormatParser::TDateValue& ADate) {
  const QString name = DateParser().Detector().Detect(AValue);
  if (name == TDateFormatDetector::CannotDetect || TDateFormatParser::IsPerValueFormat(name) ||
      !DateParser().ReadDateValue(AValue, name, ADate))
    return false;
  // Alone, "12/31/99" does not tell its century, nor "01/02/2024" whether
  // its day or its month comes first: the notation found first is a guess.
  if (!name.contains(QLatin1String("yyyy")) && name.contains(QLatin1String("yy")))
    throw Exception("'" + Trim(AValue) + "' has a year of two digits, which does not tell its century.");
  const bool dayOrMonthFirst = name.startsWith(QLatin1String("dd")) || name.startsWith(QLatin1String("mm"));
  if (dayOrMonthFirst && !name.contains(QLatin1String("mon")) && ADate.HasDay && ADate.Day != ADate.Month &&
      ADate.Day <= 12 && ADate.Month <= 12)
    throw Exception("'" + Trim(AValue) + "' reads as a date with its day first and with its month first.");
  return true;
}

bool TSqlCreator::BindsAsLiteral(int i, const TLiteral& ALiteral) const {
  if (ALiteral.Kind == TLiteral::TKind::Word) return false;
  if (!ALiteral.Whole) return true;
  // A NULL in place of the whole expression: the same when the expression
  // gives NULL for NULL.
  const TFieldSlot& slot = FSlots.at(size_t(i));
  return (slot.ExprBefore.isEmpty() && slot.ExprAfter.isEmpty()) || slot.StringToDateCall;
}

bool TSqlCreator::AppendLiteral(QString& AText, const TLiteral& ALiteral) const {
  switch (ALiteral.Kind) {
    case TLiteral::TKind::Null:
      AText += Null;
      break;
    case TLiteral::TKind::Integer:
      AText += QString::number(ALiteral.Int);
      break;
    case TLiteral::TKind::Real:
      AText += RealText(ALiteral.Real);
      break;
    case TLiteral::TKind::Decimal:
    case TLiteral::TKind::Word:
      AText += ALiteral.Text;
      break;
    case TLiteral::TKind::Text:
      AppendQuoted(AText, ALiteral.Text);
      break;
    case TLiteral::TKind::Bytes:
      // Hexadecimal digits only: nothing of the value can end the literal.
      AText += QLatin1String("X'");
      AText += QLatin1String(ALiteral.Bytes.toHex());
      AText += '\'';
      break;
  }
  return ALiteral.Whole;
}

void TSqlCreator::AppendValueText(QString& AText, int i, const TRowValue& AValue) {
  EnsurePrepared();
  const TFieldSlot& slot = FSlots.at(size_t(i));
  const qsizetype start = AText.size();
  AText += slot.ExprBefore;
  if (AppendLiteral(AText, ReadLiteral(i, AValue))) {
    AText.remove(start, slot.ExprBefore.size());
    return;
  }
  AText += slot.ExprAfter;
}

QString TSqlCreator::GetValueText(int i, const TRowValue& AValue) {
  QString text;
  AppendValueText(text, i, AValue);
  return text;
}

void TSqlCreator::AppendRowValues(QString& AText, const TRowValues& AValues) {
  EnsurePrepared();
  const int count = WrittenFieldCount();
  AText += '(';
  for (int i = 0; i < count; ++i) {
    if (i > 0) AText += ',';
    AppendValueText(AText, i, i < AValues.size() ? AValues.at(i) : TRowValue());
  }
  AText += ')';
}

QString TSqlCreator::ReplaceParamValue(const QString& ASql, int i, const QString& AValue) {
  EnsurePrepared();
  const TFieldSlot& slot = FSlots.at(size_t(i));
  QString literal;
  const bool wholeExpression = AppendLiteral(literal, ReadLiteral(i, AValue));
  const bool backslashEscapes = FDBHelper->EscapeString(QStringLiteral("\\")) != QLatin1String("\\");
  const bool bracketNames = FDBHelper->QuoteName(QStringLiteral("a")).startsWith('[');
  QString result;
  result.reserve(ASql.size() + literal.size());
  qsizetype copied = 0;
  for (const qsizetype at : ReferencePositions(ASql, slot.Reference, backslashEscapes, bracketNames)) {
    qsizetype from = at;
    qsizetype to = at + slot.Reference.size();
    if (wholeExpression && at - slot.ExprBefore.size() >= copied &&
        QStringView(ASql).mid(at - slot.ExprBefore.size(), slot.ExprBefore.size()) == slot.ExprBefore &&
        QStringView(ASql).mid(to, slot.ExprAfter.size()) == slot.ExprAfter) {
      from -= slot.ExprBefore.size();
      to += slot.ExprAfter.size();
    }
    result += QStringView(ASql).mid(copied, from - copied);
    result += literal;
    copied = to;
  }
  result += QStringView(ASql).mid(copied);
  return result;
}

// The SQL-file writer.

void TSqlCreator::ReadSampleForToFile(const QList<QStringList>& ARows) {
  CheckStruct();
  FStruct->ReadSourceSampleForToFile(ARows);
  FDateFields.clear();
  for (const QString& name : DateFormats().Names()) FDateFields.insert(UpperCase(name));
  FPrepared = false;
}

void TSqlCreator::SetNumericFields(const TFieldTypeDictionary& ATypes) {
  FExplicitNumberFields.clear();
  for (const QString& name : ATypes.Names())
    if (IsNumericFieldType(ATypes.Value(name))) FExplicitNumberFields.append(name);
  FPrepared = false;
}
