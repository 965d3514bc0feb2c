#pragma once
// SQLite's declared column types onto the field types. SQLite keeps any
// value in any column; the declared type tells what the column is meant to
// hold, by the same keyword rules SQLite uses for a column's affinity
// ("INT" anywhere: an integer; "CHAR", "CLOB", "TEXT": text; ...), refined
// for the names that say more (BIGINT, BOOLEAN, DATETIME, NVARCHAR(40)).

#include <QString>

#include "platform/db/engine/FieldType.h"

struct TSqliteColumnType {
  TFieldType DataType = ftUnknown;
  int Size = 0;  // the length of a sized text type
};

// unicode: report text columns with the wide types. An empty declared type
// gives ftUnknown: the value itself then decides (see SqliteValueFieldType).
TSqliteColumnType SqliteDeclaredFieldType(const QString& declaredType, bool unicode);
// The field type of a column without a declared type (an expression), from
// the storage class of its first value (SQLITE_INTEGER, ...; 0: no row).
TFieldType SqliteValueFieldType(int storageClass, bool unicode);
