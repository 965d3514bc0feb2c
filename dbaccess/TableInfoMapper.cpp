#include "dbaccess/TableInfoMapper.h"

#include <QRegularExpression>

#include "dbaccess/DBDictionary.h"
#include "dbaccess/DBHelper.h"
#include "dbaccess/DBObjectFactory.h"
#include "dbaccess/DBUtil.h"
#include "dbaccess/TableInfo.h"
#include "foundation/DBGlobalStore.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/StringUtil.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

namespace {

// A date or date-time literal a date column of MySQL accepts as its default.
bool IsDateLiteral(const QString& value) {
  static const QRegularExpression date(
      QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}(:[0-9]{2}(\\.[0-9]+)?)?)?$"));
  return date.match(value).hasMatch();
}

// The text of a single-quoted literal at the start of the value (doubled
// quotes made single); whatever follows its closing quote, such as a cast,
// is not part of the value.
QString QuotedLiteral(const QString& value) {
  QString literal;
  for (qsizetype i = 1; i < value.size(); ++i) {
    if (value.at(i) != '\'') {
      literal += value.at(i);
    } else if (i + 1 < value.size() && value.at(i + 1) == '\'') {
      literal += '\'';
      ++i;
    } else {
      break;
    }
  }
  return literal;
}

// Parentheses around the whole value, as SQL Server writes ((0)) or ('a').
QString WithoutEnclosingParentheses(QString value) {
  for (;;) {
    const QString trimmed = Trim(value);
    if (trimmed.size() < 2 || !trimmed.startsWith('(') || !trimmed.endsWith(')')) return value;
    // Only when the first "(" closes at the very end: "(1)+(2)" stays.
    int depth = 0;
    bool inQuote = false;
    qsizetype closing = -1;
    for (qsizetype i = 0; i < trimmed.size() && closing < 0; ++i) {
      const QChar c = trimmed.at(i);
      if (c == '\'') inQuote = !inQuote;
      if (inQuote) continue;
      if (c == '(') ++depth;
      if (c == ')' && --depth == 0) closing = i;
    }
    if (closing != trimmed.size() - 1) return value;
    value = trimmed.mid(1, trimmed.size() - 2);
  }
}

bool IsNullDefault(const QString& value) {
  return LowerCase(Trim(value)) == QLatin1String("null");
}

}  // namespace

TTableInfoMapper::TTableInfoMapper() : FieldTypeMap(std::make_unique<TDBFieldTypeMap>()) {}

TTableInfoMapper::~TTableInfoMapper() = default;

std::unique_ptr<TTableInfo> TTableInfoMapper::Map(const QString& ASourceDBType, const QString& ASourceSchema,
                                                  const QString& ASourceTable, const QString& ADestDBType,
                                                  const QString& ADestSchema, const QString& ADestTable) {
  TLog::Global().Debug("TTableInfoMapper.Map: " + ASourceDBType + " " + ASourceSchema + "." + ASourceTable + " to " +
                       ADestDBType + " " + ADestSchema + "." + ADestTable);
  SourceDBType = ASourceDBType;
  DestDBType = ADestDBType;
  SourceKind = DBKindOf(ASourceDBType);
  DestKind = DBKindOf(ADestDBType);
  // The destination's dialect names its clock for the defaults below.
  FieldTypeMap->SetDestDBType(ADestDBType);

  if (SourceDBObjectFactory == nullptr) throw Exception(QStringLiteral("TTableInfoMapper.Map: no source side"));
  std::unique_ptr<TTableInfo> info =
      SourceDBObjectFactory->GetDBDictionary()->GetTableInfo(ASourceSchema, ASourceTable);
  // A catalogue that knows no such table gives a definition without
  // columns, from which no destination table can be made.
  if (info->FieldNames.IsEmpty())
    throw Exception("The source table " + (Trim(ASourceSchema).isEmpty() ? QString() : ASourceSchema + ".") +
                    ASourceTable + " does not exist or has no columns.");
  info->Schema = ADestSchema;
  info->TableName = ADestTable;

  ConvertDefaultValuesBySourceDBType(*info);
  ConvertFieldTypes(*info);
  AdjustKeyFieldTypes(*info);
  ConvertDefaultValuesByDestDBType(*info);
  RemoveUnsupportedIndexes(*info);
  return info;
}

QString TTableInfoMapper::SimplifyDefaultValue(const QString& AValue) const {
  QString result;
  if (IsCurrentTimeDefault(AValue)) {
    result = FieldTypeMap->DestDBHelper ? FieldTypeMap->DestDBHelper->GetCurrentTimeDefault()
                                        : QStringLiteral("CURRENT_TIMESTAMP");
  } else {
    result = Trim(WithoutEnclosingParentheses(AValue));
    if (result.startsWith(QLatin1String("N'"))) result = result.mid(1);
    if (result.startsWith('\'')) {
      // A literal is its text, whatever it holds (parentheses, "::", "N'").
      result = QuotedLiteral(result);
    } else {
      // An expression: its innermost argument, casts dropped, a sequence
      // (an auto-number's default) none.
      if (!result.contains(QLatin1String("()")) && result.contains('(') && result.contains(')'))
        result = TextBetween(result, QStringLiteral("("), QStringLiteral(")"));
      if (result.contains('(')) result = TextAfter(result, QStringLiteral("("));
      if (result.contains(QLatin1String("::")))
        result = result.contains(QLatin1String("seq")) ? QString("") : TextBefore(result, QStringLiteral("::"));
      if (result.contains(QLatin1String("N'"))) result = TextAfter(result, QStringLiteral("N"));
      if (result.startsWith('\'')) result = QuotedLiteral(result);
    }
  }
  TLog::Global().Debug("TTableInfoMapper.SimplifyDefaultValue: " + AValue + " => " + result);
  return result;
}

void TTableInfoMapper::ConvertDefaultValuesBySourceDBType(TTableInfo& AInfo) const {
  TStringList& defaults = AInfo.DefaultValues;
  for (int i = defaults.Count() - 1; i >= 0; --i) {
    const QString column = defaults.Names(i);
    const QString original = defaults.ValueFromIndex(i);
    QString value = SimplifyDefaultValue(original);
    // NULL is no default at all: the column stays without one.
    if (IsNullDefault(value)) value.clear();
    if (!value.isEmpty() && SourceKind != DestKind) {
      const QString type = AInfo.FieldTypes.Values(column);
      if (SourceKind == QLatin1String("mysql")) {
        if (type == QLatin1String("bit")) value = original.contains('1') ? QStringLiteral("1") : QStringLiteral("0");
        else if (type.contains(QLatin1String("int")) && value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
          value = value.mid(1, value.size() - 2);
      } else if (SourceKind == QLatin1String("postgres")) {
        if (type.contains(QLatin1String("int")) && original.contains(QLatin1String("seq"))) value.clear();
      } else if (SourceKind == QLatin1String("sqlite")) {
        if (type == QLatin1String("boolean")) {
          // A number keeps its truth value ("1" stays 1); words read by
          // their "t" (true, 't').
          qint64 number = 0;
          if (TryStrToInt64(Trim(value), number)) value = number != 0 ? QStringLiteral("1") : QStringLiteral("0");
          else value = LowerCase(original).contains('t') ? QStringLiteral("1") : QStringLiteral("0");
        }
      }
    }
    if (value != original)
      TLog::Global().Debug("TTableInfoMapper.ConvertDefaultValuesBySourceDBType: " + original + " => " + value);
    if (value.isEmpty()) defaults.Delete(i);
    else defaults.SetStrings(i, column + "=" + value);
  }
}

void TTableInfoMapper::ConvertFieldTypes(TTableInfo& AInfo) {
  // The destination side was set when the mapping began.
  FieldTypeMap->SetSourceDBType(SourceDBType);
  AInfo.FieldTypes = FieldTypeMap->ConvertTypes(AInfo.FieldTypes);
}

void TTableInfoMapper::AdjustKeyFieldTypes(TTableInfo& AInfo) const {
  if (SourceKind == DestKind) return;
  for (const QString& column : AInfo.FieldNames.Items()) {
    const QString type = AInfo.FieldTypes.Values(column);
    if (DestKind == QLatin1String("db2") && type.contains(QLatin1String("decimal("))) {
      const int precision = StrToIntDef(Trim(TextBetween(type, QStringLiteral("("), QStringLiteral(","))), 0);
      if (precision >= 32) AInfo.FieldTypes.SetValue(column, QStringLiteral("double"));
    }
    if (ReadFlag(AInfo.AutoIncrementFields, column) && AInfo.FieldTypes.Values(column) == QLatin1String("numeric(18,0)"))
      AInfo.FieldTypes.SetValue(column, QStringLiteral("bigint"));
  }
}

void TTableInfoMapper::ConvertDefaultValuesByDestDBType(TTableInfo& AInfo) const {
  if (SourceKind == DestKind) return;
  const bool mysql = DestKind == QLatin1String("mysql");
  TStringList& defaults = AInfo.DefaultValues;
  for (int i = defaults.Count() - 1; i >= 0; --i) {
    const QString column = defaults.Names(i);
    const QString original = defaults.ValueFromIndex(i);
    const QString type = AInfo.FieldTypes.Values(column);
    QString value = original;
    if (mysql) {
      if (type.contains(QLatin1String("text"))) {
        value.clear();
      } else if (IsOneOf(type, {"date", "datetime", "timestamp"}) && !IsCurrentTimeDefault(value) &&
                 !IsDateLiteral(value)) {
        // A date literal stays; a text MySQL cannot read as a date would
        // stop the table from being created.
        value.clear();
      }
    } else if (DestKind == QLatin1String("mssql") && LowerCase(AInfo.PrimaryKeyFields.Values(column)) == "true") {
      value.clear();
    }
    if (value != original)
      TLog::Global().Debug("TTableInfoMapper.ConvertDefaultValuesByDestDBType: " + original + " => " + value);
    if (value.isEmpty()) defaults.Delete(i);
  }
  if (!mysql) return;
  // MySQL lets only one timestamp column default to the clock.
  QStringList timestamps;
  for (const QString& column : AInfo.FieldNames.Items())
    if (AInfo.FieldTypes.Values(column) == QLatin1String("timestamp")) timestamps.append(column);
  if (timestamps.size() > 1)
    for (const QString& column : timestamps) defaults.SetValue(column, QString(""));
}

bool TTableInfoMapper::CanIndex(const QString& AType) const {
  const QString lower = LowerCase(AType);
  if (DestKind == QLatin1String("db2")) {
    if (IsSizedVarcharType(AType) && StrToInt(TextBetween(AType, QStringLiteral("("), QStringLiteral(")"))) >= 1023)
      return false;
    return !IsOneOf(AType, {"blob", "clob", "dbclob", "long varchar", "long vargraphic"});
  }
  if (DestKind == QLatin1String("oracle")) return !IsOneOf(AType, {"blob", "clob", "nclob"});
  if (DestKind == QLatin1String("mysql"))
    return !lower.contains(QLatin1String("blob")) && !lower.contains(QLatin1String("text"));
  if (DestKind == QLatin1String("mssql")) return !lower.contains(QLatin1String("(max)"));
  return true;
}

void TTableInfoMapper::RemoveUnsupportedIndexes(TTableInfo& AInfo) const {
  // A key that the destination cannot build on one of its columns goes as a
  // whole: a key on its other columns alone would refuse rows the source
  // holds.
  bool keyUnsupported = false;
  for (const QString& column : AInfo.FieldNames.Items())
    if (ReadFlag(AInfo.PrimaryKeyFields, column) && !CanIndex(AInfo.FieldTypes.Values(column))) keyUnsupported = true;

  for (int i = AInfo.IndexTypes.Count() - 1; i >= 0; --i) {
    const QString index = AInfo.IndexTypes.Names(i);
    // Every column counts: one the destination cannot index makes the
    // statement fail, after the rows are loaded.
    QStringList unsupported;
    for (const QString& column : AInfo.IndexFields.Values(index).split(','))
      if (!CanIndex(AInfo.FieldTypes.Values(column))) unsupported.append(column);
    if (unsupported.isEmpty()) continue;
    AInfo.IndexTypes.Delete(i);
    const int fields = AInfo.IndexFields.IndexOfName(index);
    if (fields >= 0) AInfo.IndexFields.Delete(fields);
    for (const QString& column : unsupported) AInfo.PrimaryKeyFields.SetValue(column, QStringLiteral("false"));
  }
  if (keyUnsupported)
    for (const QString& column : AInfo.FieldNames.Items())
      if (ReadFlag(AInfo.PrimaryKeyFields, column)) AInfo.PrimaryKeyFields.SetValue(column, QStringLiteral("false"));

  // An auto-increment column is always the key, whatever index it lost.
  for (int i = 0; i < AInfo.AutoIncrementFields.Count(); ++i)
    if (StrToBool(AInfo.AutoIncrementFields.ValueFromIndex(i)))
      AInfo.PrimaryKeyFields.SetValue(AInfo.AutoIncrementFields.Names(i), FlagText(true));
}
