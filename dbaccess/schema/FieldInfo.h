#pragma once
// The flat record of one column that the table creator fills while it
// writes a CREATE TABLE statement.

#include <QString>

#include "platform/runtime/Object.h"

class TFieldInfo : public TObject {
 public:
  QString FieldName;
  QString DataType;
  bool NotNull = false;
  bool PrimaryKey = false;
  bool AutoIncrement = false;
  QString DefaultValue;  // trimmed
  bool InUniqueIndex = false;  // a UNIQUE index holds the column
};
