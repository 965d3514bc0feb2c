#pragma once
// MySQL result columns onto the field types: by the column's wire type, its
// flags and its character set (63 is binary).

#include <mysql.h>

#include "platform/db/engine/FieldType.h"

struct TMysqlColumnType {
  TFieldType DataType = ftUnknown;
  int Size = 0;  // characters of a text column, bytes of a binary one
};

TMysqlColumnType MysqlFieldType(const MYSQL_FIELD& field, bool unicode);
// True for BIT columns, whose values arrive as big-endian bytes.
inline bool IsMysqlBitField(const MYSQL_FIELD& field) {
  return field.type == MYSQL_TYPE_BIT;
}
