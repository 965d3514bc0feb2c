#include "dbaccess/typemap/DataFieldTypeMap.h"

#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/settings/DBImportSettings.h"
#include "platform/runtime/SysUtils.h"

namespace {

// The columns in this order.
enum TColumn { cMysql, cSqlite, cAccess, cMssql, cOracle, cDb2, cPostgres, cDbf, cColumns };

struct TRow {
  const char* FieldType;
  const char* Types[cColumns];  // "" : no row in that table
};

const TRow Rows[] = {
    {"integer", {"bigint", "integer", "integer", "int", "number", "integer", "integer", "integer"}},
    {"largeint", {"bigint", "bigint", "number", "bigint", "number", "bigint", "bigint", "numeric"}},
    {"bytes", {"binary", "string", "longbinary", "binary", "blob", "graphic(127)", "bit(127)", "varchar(254)"}},
    {"boolean", {"boolean", "boolean", "yesno", "bit", "number(1)", "smallint", "boolean", "logical"}},
    {"string",
     {"varchar(255)", "varchar(255)", "text(255)", "varchar(255)", "varchar2(255)", "varchar(255)", "varchar(255)",
      "varchar(254)"}},
    {"datetime", {"datetime", "datetime", "datetime", "datetime", "date", "date", "timestamp", "datetime"}},
    {"date", {"date", "date", "date", "datetime", "date", "date", "date", "date"}},
    {"time", {"time", "time", "time", "datetime", "date", "time", "time", "datetime"}},
    {"timestamp", {"timestamp", "timestamp", "timestamp", "datetime", "timestamp", "timestamp", "timestamp", "datetime"}},
    // MySQL's float has 4 bytes, too few for most numbers: a double keeps them.
    {"float", {"double", "double", "number", "float", "number", "double", "numeric", "float"}},
    {"blob", {"longblob", "blob", "longbinary", "varbinary(MAX)", "blob", "blob", "bytea", "blob"}},
    {"widestring",
     {"varchar(255)", "vargraphic(255)", "text(255)", "nvarchar(255)", "nvarchar2(255)", "vargraphic(255)",
      "varchar(255)", "varchar(254)"}},
    {"memo", {"longtext", "text", "memo", "varchar(MAX)", "clob", "blob", "text", "memo"}},
    {"unknown",
     {"varchar(255)", "varchar(255)", "text(255)", "varchar(255)", "varchar2(255)", "varchar(255)", "varchar(255)",
      "varchar(254)"}},
    {"guid", {"", "", "", "uniqueidentifier", "", "", "", ""}},
};

// The table column of each kind, in TDBFieldTypeMap::Kinds() order.
constexpr TColumn ColumnOfKind[TDBFieldTypeMap::KindCount] = {cAccess, cMssql,    cOracle, cMysql,
                                                               cDb2,    cPostgres, cSqlite, cDbf};

}  // namespace

TDataFieldTypeMap::TDataFieldTypeMap() {
  for (int kind = 0; kind < TDBFieldTypeMap::KindCount; ++kind)
    for (const TRow& row : Rows)
      TypeMaps[kind].SetValue(QString::fromLatin1(row.FieldType), QString::fromLatin1(row.Types[ColumnOfKind[kind]]));
}

void TDataFieldTypeMap::SetDBType(const QString& ADBType) {
  DBType = ADBType;
  const int kind = TDBFieldTypeMap::KindIndex(DBKindOf(ADBType));
  if (kind >= 0) TypeMap = &TypeMaps[kind];
}

QString TDataFieldTypeMap::GetColumnType(const QString& AFieldTypeName) const {
  if (TypeMap == nullptr) return QString("");
  const QString name = LowerCase(AFieldTypeName).remove(QLatin1String("ft"));
  if (name == QLatin1String("string") && !TDBImportSettings::DefaultFieldType().isEmpty())
    return TDBImportSettings::DefaultFieldType();
  const QString type = TypeMap->Values(name);
  return type.isEmpty() ? TypeMap->Values(QStringLiteral("unknown")) : type;
}
