#include "platform/db/mysql/MysqlTypes.h"

namespace {

constexpr unsigned int BinaryCharset = 63;

int Characters(const MYSQL_FIELD& field) {
  const MARIADB_CHARSET_INFO* charset = mariadb_get_charset_by_nr(field.charsetnr);
  const unsigned int width = charset && charset->char_maxlen > 0 ? charset->char_maxlen : 1;
  return int(field.length / width);
}

}  // namespace

TMysqlColumnType MysqlFieldType(const MYSQL_FIELD& field, bool unicode) {
  TMysqlColumnType result;
  const bool isUnsigned = (field.flags & UNSIGNED_FLAG) != 0;
  const bool binary = field.charsetnr == BinaryCharset;
  const auto text = [&](TFieldType narrow, TFieldType wide) {
    result.DataType = unicode ? wide : narrow;
    result.Size = Characters(field);
  };
  switch (field.type) {
    case MYSQL_TYPE_TINY:
      result.DataType = field.length == 1 ? ftBoolean : ftSmallint;
      break;
    case MYSQL_TYPE_SHORT:
      result.DataType = isUnsigned ? ftWord : ftSmallint;
      break;
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
      result.DataType = field.type == MYSQL_TYPE_YEAR ? ftSmallint : ftInteger;
      break;
    case MYSQL_TYPE_LONG:
      result.DataType = isUnsigned ? ftLargeint : ftInteger;
      break;
    case MYSQL_TYPE_LONGLONG:
      result.DataType = ftLargeint;
      break;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
      result.DataType = ftFloat;
      break;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: {
      // The display length counts the sign and the decimal point; a double
      // holds 15 significant digits, wider decimals travel as text.
      const long precision = long(field.length) - (field.decimals > 0 ? 1 : 0) - (isUnsigned ? 0 : 1);
      result.DataType = precision > 15 ? ftFMTBcd : ftFloat;
      break;
    }
    case MYSQL_TYPE_BIT:
      result.DataType = field.length == 1 ? ftBoolean : ftLargeint;
      break;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
      result.DataType = ftDate;
      break;
    case MYSQL_TYPE_TIME:
      result.DataType = ftTime;
      break;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
      result.DataType = ftDateTime;
      break;
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_VAR_STRING:
      if (binary) {
        result.DataType = ftVarBytes;
        result.Size = int(field.length);
      } else {
        text(ftString, ftWideString);
      }
      break;
    case MYSQL_TYPE_STRING:
      if (binary) {
        result.DataType = ftBytes;
        result.Size = int(field.length);
      } else if (field.flags & (ENUM_FLAG | SET_FLAG)) {
        text(ftString, ftWideString);
      } else {
        text(ftFixedChar, ftFixedWideChar);
      }
      break;
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET:
      text(ftString, ftWideString);
      break;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
      result.DataType = binary ? ftBlob : unicode ? ftWideMemo : ftMemo;
      break;
    case MYSQL_TYPE_GEOMETRY:
      result.DataType = ftBlob;
      break;
    case MYSQL_TYPE_JSON:
      result.DataType = unicode ? ftWideMemo : ftMemo;
      break;
    default:
      result.DataType = unicode ? ftWideString : ftString;
      break;
  }
  return result;
}
