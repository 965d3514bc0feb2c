#pragma once
// The two vocabularies of database kinds (the program's DB type names
// "Sqlite", "Mysql", ... and the providers' names "SQLite", "MySQL", ...),
// per-database class names, field-type classes, the texts that stand for a
// missing value, parameter names for fields and the connection key of a
// saved logon. Plain functions without state.

#include <QString>

#include "platform/db/engine/FieldType.h"

class TUniConnection;

// "Postgres", "MsSql", "Mysql", "Sqlite" or "DBF" for any text that contains
// one of the provider names (tested in that order, without regard to case);
// any other text unchanged.
QString ProviderNameToDBType(const QString& text);
// The lower-case kind word of a DB type or provider name ("Sqlite" and
// "SQLite" give "sqlite", a name holding "sql server" gives "mssql"): the
// word the type maps and the table mapper choose their rules by.
QString DBKindOf(const QString& dbTypeOrProvider);
// "SQL Server", "MySQL", "PostgreSQL" or "SQLite" for the exact DB type
// names "MsSql", "Mysql", "Postgres", "Sqlite"; any other text unchanged.
QString DBTypeToProviderName(const QString& dbType);
// "My", "Ora", "PG", "Sql", "Mdb" to "Mysql", "Oracle", "Postgres",
// "MsSql", "Access" (exact case); any other text unchanged.
QString ExpandDBTypeShortName(const QString& text);
// "U<T><Kind>.T<T><Kind>" with T = ProviderNameToDBType(dbTypeOrProvider):
// ("MySQL", "DBHelper") gives "UMysqlDBHelper.TMysqlDBHelper".
QString GetDBClassName(const QString& dbTypeOrProvider, const QString& kind);

bool IsBlobFieldType(TFieldType type);
bool IsClobFieldType(TFieldType type);
bool IsLobFieldType(TFieldType type);
bool IsDateTimeFieldType(TFieldType type);
// Integer, float and currency types; ftFMTBcd, ftLongWord, ftByte,
// ftExtended and ftSingle are not counted.
bool IsNumericFieldType(TFieldType type);
// The column type text holds "varchar" (exact case), "(" and ")".
bool IsSizedVarcharType(const QString& typeText);
// A column type text in lower case but for its quoted values: the values
// of "ENUM('a','B')" keep their letter case.
QString LowerCaseTypeText(const QString& typeText);

// "null" and "(null)", exact case.
bool IsNullText(const QString& value);
// A column default that means "the moment a row is written" in any of the
// dialects' spellings: now(), CURRENT_TIMESTAMP (with or without "()" and a
// precision), CURRENT_DATE, CURRENT_TIME, LOCALTIMESTAMP, SYSDATE,
// GETDATE(), SQLite's datetime('now') / date('now') / time('now') and the
// text 'now'; any case, blanks and enclosing parentheses ignored.
bool IsCurrentTimeDefault(const QString& value);


// "p_" + the field name with blanks and the characters . - : " \ ? | ` ~ !
// @ # $ % ^ & * ( ) [ ] < > ' turned into "_", line breaks removed and
// everything from the first "/" dropped, cut to 28 characters, + "_0".
QString FieldNameToParamName(const QString& fieldName);

// user + "@" + server + ":" + port + ":" + database, empty parts (and a port
// of 0) left out, without a trailing ":".
QString GetConnectionKey(const TUniConnection& connection);
// Closes and opens a connection of the provider "DBF" (exact case) again;
// nothing for any other provider.
void ReopenDBFConnection(TUniConnection& connection);
