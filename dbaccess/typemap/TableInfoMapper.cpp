#include "dbaccess/typemap/TableInfoMapper.h"

#include <QRegularExpression>
#include <algorithm>

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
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

bool IsNumberLiteral(const QString& value) {
  static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
  return number.match(Trim(value)).hasMatch();
}

// The type's name without its sizes and attributes: "decimal(5,2)" gives
// "decimal", "double precision" gives "double".
QString TypeName(const QString& type) {
  QString name = LowerCase(Trim(type));
  const qsizetype end = name.indexOf(QRegularExpression(QStringLiteral("[( ]")));
  return end < 0 ? name : name.left(end);
}

// The largest key InnoDB builds (bytes), and what a column of a type takes
// of it at most: four bytes a character in utf8mb4.
constexpr int MysqlMaxKeyBytes = 3072;
constexpr int DefaultKeyTextLength = 255;

int MysqlKeyBytes(const QString& type) {
  const QString name = TypeName(type);
  const int size = StrToIntDef(Trim(TextBetween(type, QStringLiteral("("), QStringLiteral(")"))), 0);
  if (name == QLatin1String("varchar") || name == QLatin1String("char")) return 4 * size;
  if (name == QLatin1String("varbinary") || name == QLatin1String("binary")) return size;
  if (name == QLatin1String("decimal") || name == QLatin1String("numeric")) return 32;
  return 8;
}

const TColumnContent* ContentOf(const TColumnContents& contents, const QString& column) {
  const auto found = contents.constFind(column);
  return found == contents.constEnd() ? nullptr : &found.value();
}

QStringList KeyColumns(const TTableInfo& info) {
  QStringList key;
  for (const QString& column : info.FieldNames.Items())
    if (ReadFlag(info.PrimaryKeyFields, column)) key.append(column);
  return key;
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
  Notes.clear();
  FLeftOutReasons.clear();
  // The destination's dialect names its clock for the defaults below.
  FieldTypeMap->SetDestDBType(ADestDBType);

  if (SourceDBObjectFactory == nullptr) throw Exception(QStringLiteral("TTableInfoMapper.Map: no source side"));
  TDBDictionary& dictionary = *SourceDBObjectFactory->GetDBDictionary();
  std::unique_ptr<TTableInfo> info = dictionary.GetTableInfo(ASourceSchema, ASourceTable);
  // A catalogue that knows no such table gives a definition without
  // columns, from which no destination table can be made.
  if (info->FieldNames.IsEmpty())
    throw Exception("The source table " + (Trim(ASourceSchema).isEmpty() ? QString() : ASourceSchema + ".") +
                    ASourceTable + " does not exist or has no columns.");
  info->Schema = ADestSchema;
  info->TableName = ADestTable;

  // A copy into another kind of database chooses its types by the values
  // too, where the source keeps values of any type in any column.
  const TColumnContents contents =
      SourceKind == DestKind ? TColumnContents() : dictionary.GetColumnContents(ASourceSchema, ASourceTable);

  ConvertDefaultValuesBySourceDBType(*info);
  ConvertFieldTypes(*info, contents);
  AdjustKeyFieldTypes(*info);
  ConvertDefaultValuesByDestDBType(*info);
  DemoteKeyHoldingNulls(*info, contents);
  FitIndexedColumnTypes(*info, contents);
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

void TTableInfoMapper::ConvertFieldTypes(TTableInfo& AInfo, const TColumnContents& AContents) {
  // The destination side was set when the mapping began.
  FieldTypeMap->SetSourceDBType(SourceDBType);
  // Every column, one declared without a type too: the type map gives it
  // the type its values need.
  TStringList types;
  for (const QString& column : AInfo.FieldNames.Items()) types.Add(column + "=" + AInfo.FieldTypes.Values(column));
  AInfo.FieldTypes = FieldTypeMap->ConvertTypes(types, &AContents);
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
      const QString name = TypeName(type);
      if (type.contains(QLatin1String("text")) || type.contains(QLatin1String("blob"))) {
        value.clear();
      } else if (IsOneOf(name, {"date", "datetime", "timestamp"}) && !IsCurrentTimeDefault(value) &&
                 !IsDateLiteral(value)) {
        // A date literal stays; a text MySQL cannot read as a date would
        // stop the table from being created.
        value.clear();
      } else if (IsOneOf(name, {"bigint", "int", "boolean", "double", "decimal", "numeric"}) &&
                 !IsNumberLiteral(value) && !IsNullDefault(value)) {
        // Nor can a number column have a text default (a column whose
        // values chose a number type for a declaration that allowed texts).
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

void TTableInfoMapper::DemoteKeyHoldingNulls(TTableInfo& AInfo, const TColumnContents& AContents) const {
  // SQLite lets the key of a table with row ids hold NULLs, which no
  // primary key holds elsewhere: such a key becomes a UNIQUE index, whose
  // NULLs are all distinct, as they are in the source's key.
  const QStringList key = KeyColumns(AInfo);
  bool holdsNull = false;
  for (const QString& column : key) {
    const TColumnContent* content = ContentOf(AContents, column);
    holdsNull = holdsNull || (content && content->Nulls > 0);
  }
  if (!holdsNull) return;
  for (const QString& column : key) AInfo.PrimaryKeyFields.SetValue(column, QStringLiteral("false"));
  for (int i = 0; i < AInfo.IndexFields.Count(); ++i)
    if (AInfo.IndexTypes.Values(AInfo.IndexFields.Names(i)) == IndexTypeUnique &&
        AInfo.IndexFields.ValueFromIndex(i).split(',') == key)
      return;
  const QString index = "pk_" + AInfo.TableName;
  AInfo.IndexFields.SetValue(index, key.join(','));
  AInfo.IndexTypes.SetValue(index, IndexTypeUnique);
}

void TTableInfoMapper::FitIndexedColumnTypes(TTableInfo& AInfo, const TColumnContents& AContents) {
  if (DestKind != QLatin1String("mysql") || SourceKind == DestKind) return;
  // The key and every UNIQUE index: the constraints that decide which rows
  // the destination takes.
  QList<QStringList> constrained;
  if (!KeyColumns(AInfo).isEmpty()) constrained.append(KeyColumns(AInfo));
  for (int i = 0; i < AInfo.IndexTypes.Count(); ++i)
    if (AInfo.IndexTypes.ValueFromIndex(i) == IndexTypeUnique)
      constrained.append(AInfo.IndexFields.Values(AInfo.IndexTypes.Names(i)).split(','));

  for (const QStringList& columns : constrained) {
    // A long text or blob cannot be indexed: a varchar as long as the
    // column's longest value, or a varbinary of its most bytes, can.
    QStringList types;
    bool indexable = true;
    int keyBytes = 0;
    for (const QString& column : columns) {
      QString type = AInfo.FieldTypes.Values(column);
      const QString lower = LowerCase(type);
      const TColumnContent* content = ContentOf(AContents, column);
      const bool text = lower.contains(QLatin1String("text"));
      if (text || lower.contains(QLatin1String("blob"))) {
        // A column without values gets the common length of a key text.
        const int longest = content == nullptr      ? 0
                            : !content->HasValues() ? DefaultKeyTextLength
                            : std::max(1, text ? content->LongestValueText() : content->LongestValueBytes());
        if (longest == 0) indexable = false;
        else type = (text ? "varchar(" : "varbinary(") + QString::number(longest) + ")";
      }
      keyBytes += MysqlKeyBytes(type);
      types.append(type);
    }
    // Too long for a key: it is left out (RemoveUnsupportedIndexes).
    if (!indexable || keyBytes > MysqlMaxKeyBytes) {
      FLeftOutReasons.insert(columns.join(','), indexable ? "its values take up to " + QString::number(keyBytes) +
                                                                " bytes, and a MySQL key at most " +
                                                                QString::number(MysqlMaxKeyBytes)
                                                          : QStringLiteral("its values are not known"));
      continue;
    }
    for (qsizetype i = 0; i < columns.size(); ++i) AInfo.FieldTypes.SetValue(columns.at(i), types.at(i));
  }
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

void TTableInfoMapper::RemoveUnsupportedIndexes(TTableInfo& AInfo) {
  // The reason a key or index on AColumns is not made.
  const auto reason = [&](const QStringList& AColumns) {
    const auto known = FLeftOutReasons.constFind(AColumns.join(','));
    if (known != FLeftOutReasons.constEnd()) return known.value();
    for (const QString& column : AColumns)
      if (!CanIndex(AInfo.FieldTypes.Values(column)))
        return "its column " + column + " is of type " + AInfo.FieldTypes.Values(column) +
               ", which the destination cannot index";
    return QString();
  };
  const auto leaveOut = [&](const QString& AWhat, const QString& AColumns, const QString& AReason) {
    const QString note = "The table " + AInfo.TableName + " is made without " + AWhat +
                         (AColumns.isEmpty() ? QString() : " (" + AColumns + ")") + ": " + AReason + ".";
    TLog::Global().Info("TTableInfoMapper: " + note);
    Notes.append(note);
  };
  for (const TLeftOutIndex& index : AInfo.LeftOutIndexes)
    leaveOut("the index " + index.Name, index.Indexed, index.Reason);

  // A key that the destination cannot build on one of its columns goes as a
  // whole: a key on its other columns alone would refuse rows the source
  // holds.
  const QStringList key = KeyColumns(AInfo);
  bool keyUnsupported = false;
  for (const QString& column : key)
    if (!CanIndex(AInfo.FieldTypes.Values(column))) keyUnsupported = true;

  for (int i = AInfo.IndexTypes.Count() - 1; i >= 0; --i) {
    const QString index = AInfo.IndexTypes.Names(i);
    // Every column counts: one the destination cannot index makes the
    // statement fail, after the rows are loaded.
    const QStringList columns = AInfo.IndexFields.Values(index).split(',');
    QStringList unsupported;
    for (const QString& column : columns)
      if (!CanIndex(AInfo.FieldTypes.Values(column))) unsupported.append(column);
    if (unsupported.isEmpty()) continue;
    // The key's own index goes with the key, which is named once.
    QStringList sorted = columns, sortedKey = key;
    sorted.sort();
    sortedKey.sort();
    if (sorted != sortedKey) leaveOut("the index " + index, columns.join(", "), reason(columns));
    AInfo.IndexTypes.Delete(i);
    const int fields = AInfo.IndexFields.IndexOfName(index);
    if (fields >= 0) AInfo.IndexFields.Delete(fields);
    for (const QString& column : unsupported) AInfo.PrimaryKeyFields.SetValue(column, QStringLiteral("false"));
  }
  if (keyUnsupported) {
    leaveOut(QStringLiteral("its primary key"), key.join(", "), reason(key));
    for (const QString& column : AInfo.FieldNames.Items())
      if (ReadFlag(AInfo.PrimaryKeyFields, column)) AInfo.PrimaryKeyFields.SetValue(column, QStringLiteral("false"));
  }

  // An auto-increment column is always the key, whatever index it lost.
  for (int i = 0; i < AInfo.AutoIncrementFields.Count(); ++i)
    if (StrToBool(AInfo.AutoIncrementFields.ValueFromIndex(i)))
      AInfo.PrimaryKeyFields.SetValue(AInfo.AutoIncrementFields.Names(i), FlagText(true));
}
