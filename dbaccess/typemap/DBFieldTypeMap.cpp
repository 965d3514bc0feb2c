#include "dbaccess/typemap/DBFieldTypeMap.h"

#include <QRegularExpression>

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/typemap/SqliteTypeAffinity.h"
#include "foundation/DBGlobalStore.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/StringUtil.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/SysUtils.h"

namespace {

enum TKind { kAccess, kMssql, kOracle, kMysql, kDb2, kPostgres, kSqlite, kDbf };

struct TSourceRow {
  const char* Type;
  const char* Generic;  // null: the type is its own generic word
};

// dBase declared types; also the SQLite source map, though a SQLite type is
// read by SQLite's own affinity rules instead (SqliteTypeAffinity.h), which
// give these names the same words where their values allow. "float " and
// "decimal " end in a blank: only a declaration such as "decimal (10,2)"
// reaches them; "decimal(10,2)" has the base "decimal", which is unknown and
// maps through "other".
const TSourceRow SqliteSourceRows[] = {
    {"integer", "bigint"}, {"int", "bigint"},    {"tinyint", "int"},  {"numeric", nullptr},  {"real", nullptr},
    {"float ", "float"},   {"decimal ", "decimal"}, {"nvarchar", nullptr}, {"nchar", nullptr}, {"varchar", nullptr},
    {"char", nullptr},     {"date", nullptr},     {"datetime", nullptr}, {"text", "clob"},     {"ntext", "nclob"},
    {"clob", nullptr},     {"blob", nullptr},     {"boolean", "bit"},    {"bit", nullptr},
};

const TSourceRow AccessSourceRows[] = {
    {"varchar", "nvarchar"}, {"longchar", "nclob"}, {"byte", nullptr},     {"integer", "bigint"},
    {"counter", "bigint"},   {"real", nullptr},     {"double", nullptr},   {"numeric", nullptr},
    {"currency", "money"},   {"guid", "varchar"},   {"datetime", nullptr}, {"date", nullptr},
    {"time", nullptr},       {"timestamp", nullptr}, {"bit", nullptr},     {"longbinary", "blob"},
    {"binary", "raw"},
};

const TSourceRow MssqlSourceRows[] = {
    {"bigint", nullptr},        {"binary", "raw"},          {"bit", nullptr},
    {"char", nullptr},          {"date", nullptr},          {"datetime", nullptr},
    {"decimal", nullptr},       {"float", nullptr},         {"image", "blob"},
    {"int", nullptr},           {"money", nullptr},         {"nchar", nullptr},
    {"ntext", "nclob"},         {"numeric", nullptr},       {"nvarchar", nullptr},
    {"nvarchar(MAX)", "nclob"}, {"real", nullptr},          {"smalldatetime", "datetime"},
    {"smallint", "int"},        {"smallmoney", "money"},    {"sql_variant", "other"},
    {"text", "clob"},           {"timestamp", "varchar"},   {"tinyint", "int"},
    {"uniqueidentifier", "varchar"}, {"varbinary", "blob"}, {"varbinary(MAX)", "blob"},
    {"varchar", nullptr},       {"varchar(MAX)", "clob"},   {"xml", nullptr},
};

const TSourceRow OracleSourceRows[] = {
    {"binary_double", "double"}, {"binary_float", "float"}, {"long", "blob"},        {"long raw", "clob"},
    {"blob", nullptr},           {"clob", nullptr},         {"nclob", nullptr},      {"char", nullptr},
    {"nchar", nullptr},          {"varchar2", "varchar"},   {"nvarchar2", "nvarchar"}, {"date", "datetime"},
    {"timestamp", nullptr},      {"number", "decimal"},     {"raw", nullptr},
};

const TSourceRow MysqlSourceRows[] = {
    {"bigint", nullptr},    {"binary", "raw"},      {"bit", nullptr},      {"blob", nullptr},
    {"bool", "bit"},        {"boolean", "bit"},     {"char", "nchar"},     {"date", nullptr},
    {"datetime", nullptr},  {"decimal", nullptr},   {"double", nullptr},   {"enum", "nvarchar"},
    {"float", nullptr},     {"int", nullptr},       {"longblob", "blob"},  {"longtext", "nclob"},
    {"mediumblob", "blob"}, {"mediumint", "int"},   {"mediumtext", "nclob"}, {"numeric", nullptr},
    {"real", nullptr},      {"set", "int"},         {"smallint", "int"},   {"text", "nclob"},
    {"time", nullptr},      {"timestamp", nullptr}, {"tinyblob", "blob"},  {"tinyint", "int"},
    {"tinytext", "nclob"},  {"varbinary", "raw"},   {"varchar", "nvarchar"}, {"year", "int"},
};

const TSourceRow Db2SourceRows[] = {
    {"smallint", "int"},          {"integer", "int"},        {"bigint", nullptr},     {"decimal", nullptr},
    {"real", nullptr},            {"double", nullptr},       {"character", "char"},   {"varchar", nullptr},
    {"graphic", "nvarchar"},      {"vargraphic", "nvarchar"}, {"date", nullptr},      {"time", nullptr},
    {"timestamp", nullptr},       {"blob", nullptr},         {"clob", nullptr},       {"dbclob", "nclob"},
    {"long varchar", "nclob"},    {"long vargraphic", "nclob"},
};

const TSourceRow PostgresSourceRows[] = {
    {"smallint", "int"},
    {"integer", "int"},
    {"bigint", nullptr},
    {"serial", "int"},
    {"bigserial", "bigint"},
    {"decimal", nullptr},
    {"numeric", nullptr},
    {"real", nullptr},
    {"double", nullptr},
    {"char", "nchar"},
    {"varchar", "nvarchar"},
    {"character varying", "nvarchar"},
    {"interval", "varchar"},
    {"date", nullptr},
    {"time", nullptr},
    {"timestamp", nullptr},
    {"timestamp without time zone", "timestamp"},
    {"timestamp with time zone", "timestamp"},
    {"boolean", "bit"},
    {"bit", "raw"},
    {"bit varying", "raw"},
    {"xml", nullptr},
    {"text", "clob"},
    {"bytea", "blob"},
    {"cidr", "varchar"},
    {"inet", "varchar"},
    {"macaddr", "varchar"},
};

// Generic word -> destination type, the columns in this order.
enum TDestColumn { cMysql, cSqlite, cAccess, cMssql, cOracle, cDb2, cPostgres, cDbf, cDestColumns };

struct TDestRow {
  const char* Generic;
  const char* Types[cDestColumns];
};

const TDestRow DestRows[] = {
    {"char", {"char", "char", "varchar", "char", "char", "character", "char", "char"}},
    {"nchar", {"char", "nchar", "varchar", "nchar", "nchar", "character", "char", "char"}},
    {"varchar", {"varchar", "varchar", "varchar", "varchar", "varchar2", "varchar", "varchar", "varchar"}},
    {"nvarchar", {"varchar", "nvarchar", "varchar", "nvarchar", "nvarchar2", "vargraphic", "varchar", "varchar"}},
    {"blob", {"longblob", "blob", "longbinary", "varbinary(MAX)", "blob", "blob", "bytea", "blob"}},
    {"clob", {"longtext", "clob", "longchar", "varchar(MAX)", "clob", "clob", "text", "memo"}},
    {"nclob", {"longtext", "ntext", "longchar", "nvarchar(MAX)", "nclob", "dbclob", "text", "memo"}},
    {"raw", {"binary", "bit varying", "binary", "binary", "raw", "blob", "bytea", "blob"}},
    {"bigint", {"bigint", "integer", "integer", "bigint", "number", "bigint", "bigint", "integer"}},
    {"int", {"int", "integer", "integer", "int", "number", "integer", "bigint", "integer"}},
    {"bit", {"boolean", "boolean", "bit", "bit", "number(1)", "smallint", "boolean", "logical"}},
    {"xml", {"longtext", "xml", "longchar", "xml", "nclob", "clob", "xml", "memo"}},
    {"date", {"date", "date", "date", "datetime", "date", "date", "date", "date"}},
    {"time", {"time", "datetime", "time", "datetime", "date", "time", "time", "datetime"}},
    {"datetime", {"datetime", "datetime", "datetime", "datetime", "date", "timestamp", "timestamp", "datetime"}},
    {"timestamp", {"timestamp", "datetime", "timestamp", "datetime", "timestamp", "timestamp", "timestamp", "datetime"}},
    {"real", {"real", "real", "real", "real", "number", "real", "real", "double"}},
    {"double", {"double", "real", "double", "real", "number", "double", "decimal", "double"}},
    {"decimal", {"decimal", "numeric", "numeric", "decimal", "number", "decimal", "decimal", "numeric"}},
    {"float", {"float", "real", "numeric", "float", "number", "real", "real", "float"}},
    {"numeric", {"numeric", "numeric", "numeric", "numeric", "number", "decimal", "numeric", "numeric"}},
    {"money", {"decimal", "numeric", "currency", "money", "number", "decimal", "decimal", "currency"}},
    {"other", {"varchar", "varchar", "varchar", "varchar", "varchar2", "varchar", "varchar", "varchar"}},
};

// The destination-table column of each kind, in kind order.
constexpr TDestColumn DestColumnOfKind[TDBFieldTypeMap::KindCount] = {cAccess, cMssql,    cOracle, cMysql,
                                                                       cDb2,    cPostgres, cSqlite, cDbf};

template <size_t N>
void FillSourceMap(TStringList& map, const TSourceRow (&rows)[N]) {
  for (const TSourceRow& row : rows)
    map.Add(QString::fromLatin1(row.Type) + "=" + QString::fromLatin1(row.Generic ? row.Generic : row.Type));
}

bool IsWholeNumber(const QString& text) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  return digits.match(text).hasMatch();
}

// The size between the first "(" and the next ")" as written; "" without one.
QString SizeText(const QString& type) {
  const qsizetype open = type.indexOf('(');
  if (open < 0) return QString("");
  const qsizetype close = type.indexOf(')', open + 1);
  if (close < 0) return QString("");
  return type.mid(open + 1, close - open - 1);
}

// The size as a number; 0 when it is none.
int SizeOf(const QString& type) {
  const QString size = Trim(SizeText(type));
  return IsWholeNumber(size) ? StrToIntDef(size, 0) : 0;
}

QString TextBeforeParenthesis(const QString& type) {
  const qsizetype open = type.indexOf('(');
  return open < 0 ? type : type.left(open);
}

// Only a size may travel from a source type text into the statement that
// creates the destination table: "(n)", "(n,m)" or "(max)" at the start of
// the parameters; anything after it, or any other text, is dropped.
QString SizeParameters(const QString& params) {
  if (params == QLatin1String("(,)")) return QString("");
  if (params == QLatin1String("(0)")) return QStringLiteral("(255)");
  static const QRegularExpression size(
      QStringLiteral("^\\(\\s*[0-9]+\\s*(,\\s*[0-9]+\\s*)?\\)|^\\([mM][aA][xX]\\)"));
  const QRegularExpressionMatch match = size.match(params);
  return match.hasMatch() ? match.captured(0) : QString("");
}

}  // namespace

const std::array<QString, TDBFieldTypeMap::KindCount>& TDBFieldTypeMap::Kinds() {
  static const std::array<QString, KindCount> kinds = {"access", "mssql",    "oracle", "mysql",
                                                       "db2",    "postgres", "sqlite", "dbf"};
  return kinds;
}

int TDBFieldTypeMap::KindIndex(const QString& AKind) {
  for (int i = 0; i < KindCount; ++i)
    if (Kinds()[i] == AKind) return i;
  return -1;
}

TDBFieldTypeMap::TDBFieldTypeMap() {
  FillSourceMap(SourceMaps[kAccess], AccessSourceRows);
  FillSourceMap(SourceMaps[kMssql], MssqlSourceRows);
  FillSourceMap(SourceMaps[kOracle], OracleSourceRows);
  FillSourceMap(SourceMaps[kMysql], MysqlSourceRows);
  FillSourceMap(SourceMaps[kDb2], Db2SourceRows);
  FillSourceMap(SourceMaps[kPostgres], PostgresSourceRows);
  FillSourceMap(SourceMaps[kSqlite], SqliteSourceRows);
  FillSourceMap(SourceMaps[kDbf], SqliteSourceRows);
  for (int kind = 0; kind < KindCount; ++kind)
    for (const TDestRow& row : DestRows)
      DestMaps[kind].Add(QString::fromLatin1(row.Generic) + "=" +
                         QString::fromLatin1(row.Types[DestColumnOfKind[kind]]));
}

TDBFieldTypeMap::~TDBFieldTypeMap() = default;

void TDBFieldTypeMap::SetSourceDBType(const QString& ADBType) {
  SourceDBType = ADBType;
  SourceKind = DBKindOf(ADBType);
  const int kind = KindIndex(SourceKind);
  if (kind >= 0) SourceTypeMap = &SourceMaps[kind];
}

void TDBFieldTypeMap::SetDestDBType(const QString& ADBType) {
  DestDBType = ADBType;
  DestKind = DBKindOf(ADBType);
  const int kind = KindIndex(DestKind);
  if (kind >= 0) DestTypeMap = &DestMaps[kind];
  DestDBHelper.reset();
  // A name of no known kind has no dialect anywhere; it only converts nothing.
  if (kind >= 0) DestDBHelper = TDBObjectFactory::CreateDBHelper(ADBType);
}

TStringList TDBFieldTypeMap::ConvertTypes(const TStringList& AFieldTypes, const TColumnContents* AContents) const {
  if (SourceDBType == DestDBType) {
    TStringList copy = AFieldTypes;
    FixSameDBTypes(copy);
    return copy;
  }
  TStringList result;
  for (int i = 0; i < AFieldTypes.Count(); ++i) {
    const QString name = AFieldTypes.Names(i);
    const auto content = AContents ? AContents->constFind(name) : TColumnContents::const_iterator();
    const bool known = AContents && content != AContents->constEnd();
    result.SetValue(name, ConvertType(AFieldTypes.ValueFromIndex(i), known ? &content.value() : nullptr));
  }
  if (DestDBHelper) DestDBHelper->AdjustColumnTypes(result);
  return result;
}

QString TDBFieldTypeMap::GenericType(const QString& AType, const QString& ABase, QString& AParams) const {
  if (SourceTypeMap->IndexOfName(ABase) < 0) return QStringLiteral("other");
  const QString mapped = SourceTypeMap->Values(ABase);
  if (SourceKind == QLatin1String("postgres") && AType == QLatin1String("numeric(,)")) {
    AParams.clear();
    return QStringLiteral("numeric");
  }
  if (SourceKind == QLatin1String("mssql") && AType == QLatin1String("decimal(18,0)")) {
    AParams.clear();
    return QStringLiteral("bigint");
  }
  if (SourceKind == QLatin1String("oracle")) {
    if (ABase == QLatin1String("number") &&
        (AParams.contains(QLatin1String(",0")) || AParams == QLatin1String("(,)"))) {
      AParams.clear();
      return QStringLiteral("bigint");
    }
    if (ABase == QLatin1String("timestamp")) AParams.clear();
  }
  return mapped;
}

QString TDBFieldTypeMap::ConvertType(const QString& AType, const TColumnContent* AContent) const {
  if (SourceTypeMap == nullptr || DestTypeMap == nullptr) return QString("");
  if (SourceKind == QLatin1String("sqlite")) return ConvertSqliteType(AType, AContent);

  QString base = LowerCase(Trim(AType));
  // "decimal (10,2)" keeps its blank: the base is "decimal ".
  if (base.contains('(') && !base.contains(QLatin1String("(max)"))) base = base.left(base.indexOf('('));
  const qsizetype at = AType.indexOf(base);
  QString params = at < 0 ? QString("") : AType.mid(at + base.size());

  const QString generic = GenericType(AType, base, params);
  QString destType = DestTypeMap->Values(generic);
  if (destType.isEmpty()) destType = DestTypeMap->Values(QStringLiteral("other"));

  QString size = SizeParameters(params);
  // An unknown type's number is no character length (a precision, say), and
  // its values may be longer: the fallback text column is never narrower
  // than its plain 255 characters.
  if (generic == QLatin1String("other") && SizeOf(size) < 255 && UpperCase(size) != QLatin1String("(MAX)"))
    size.clear();
  return DestinationType(AType, destType + size);
}

QString TDBFieldTypeMap::ConvertSqliteType(const QString& AType, const TColumnContent* AContent) const {
  const TGenericType generic = FitToContent(SqliteDeclaredType(AType), AContent);
  QString destType = DestTypeMap->Values(generic.Word);
  if (destType.isEmpty()) destType = DestTypeMap->Values(QStringLiteral("other"));
  return DestinationType(AType, destType + generic.Size);
}

QString TDBFieldTypeMap::DestinationType(const QString& ASourceType, const QString& ASizedType) const {
  QString result = ApplySizeRules(Trim(ASizedType));
  TLog::Global().Info("TDBFieldTypeMap.ConvertType: " + SourceDBType + " " + ASourceType + " => " + DestDBType +
                      " " + result);
  if (DestKind == QLatin1String("mssql")) {
    const int version = GetSqlServerVersion();
    if (version <= 8) {
      result = OldSqlServerType(result);
      TLog::Global().Info("For SQL Server version : " + QString::number(version) + " => " + result);
    }
  }
  return result;
}

QString TDBFieldTypeMap::ApplySizeRules(const QString& AType) const {
  if (IsOneOf(AType, {"varchar", "varchar2", "nvarchar", "nvarchar2", "char", "nchar"})) return AType + "(255)";
  const bool sizedVarchar = IsSizedVarcharType(AType);
  if (sizedVarchar) {
    const QString size = Trim(SizeText(AType));
    if (!IsWholeNumber(size) && UpperCase(size) != QLatin1String("MAX"))
      return TextBeforeParenthesis(AType) + "(255)";
  }
  const int n = SizeOf(AType);
  switch (KindIndex(DestKind)) {
    case kAccess:
      if (AType.contains(QLatin1String("numeric"))) return QStringLiteral("numeric");
      if (sizedVarchar && n >= 256) return QStringLiteral("longchar");
      break;
    case kDb2:
      if (sizedVarchar && n > 4000) return QStringLiteral("clob");
      break;
    case kMssql:
      if (sizedVarchar && n > 4000) return TextBeforeParenthesis(AType) + "(MAX)";
      break;
    case kMysql:
      if (sizedVarchar && n > 21845) return QStringLiteral("text");
      if (TextBeforeParenthesis(AType) == QLatin1String("char") && n >= 256) return QStringLiteral("text");
      break;
    case kOracle:
      if (sizedVarchar && n > 2000)
        return AType.contains(QLatin1String("nvarchar2")) ? QStringLiteral("nclob") : QStringLiteral("clob");
      break;
    case kPostgres:
      if (AType.contains(QLatin1String("bytea"))) return QStringLiteral("bytea");
      break;
    default:
      break;
  }
  return AType;
}

QString TDBFieldTypeMap::OldSqlServerType(const QString& AType) {
  const QString upper = UpperCase(AType);
  if (upper == QLatin1String("VARCHAR(MAX)")) return QStringLiteral("TEXT");
  if (upper == QLatin1String("NVARCHAR(MAX)")) return QStringLiteral("NTEXT");
  if (upper == QLatin1String("VARBINARY(MAX)")) return QStringLiteral("IMAGE");
  return AType;
}

void TDBFieldTypeMap::FixSameDBTypes(TStringList& AFieldTypes) const {
  const int kind = KindIndex(DestKind);
  const bool oldSqlServer = kind == kMssql && GetSqlServerVersion() <= 8;
  for (int i = 0; i < AFieldTypes.Count(); ++i) {
    QString type = AFieldTypes.ValueFromIndex(i);
    switch (kind) {
      case kMysql:
        // An enum is copied as a varchar; the dictionary writes its longest
        // value's length as the size.
        type.replace(QLatin1String("enum"), QLatin1String("varchar"));
        break;
      case kMssql:
        if (oldSqlServer) type = OldSqlServerType(type);
        break;
      case kOracle:
        if (type == QLatin1String("number(,)")) type = QStringLiteral("number");
        break;
      case kPostgres:
        if (type == QLatin1String("numeric(,)")) type = QStringLiteral("numeric");
        else if (type == QLatin1String("character varying()")) type = QStringLiteral("character varying(255)");
        else if (type == QLatin1String("character")) type = QStringLiteral("character(255)");
        break;
      default:
        break;
    }
    AFieldTypes.SetStrings(i, AFieldTypes.Names(i) + "=" + type);
  }
}

int TDBFieldTypeMap::GetSqlServerVersion() const {
  if (TargetDBObjectFactory == nullptr) return 12;
  QString version = TargetDBObjectFactory->GetConnection()->ServerVersion();
  const qsizetype product = version.indexOf(QLatin1String("Microsoft SQL Server"));
  if (product >= 0) version = version.mid(product + int(QStringLiteral("Microsoft SQL Server").size()));
  version = Trim(version);
  const qsizetype dot = version.indexOf('.');
  if (dot >= 0) version.truncate(dot);
  return StrToInt(version);
}
