#include "transfer/read/DBReader.h"

#include "transfer/read/BadFileName.h"

QString TDBReader::Desc() {
  if (Kind != ReaderKindTable) return "From Query: " + SqlText;
  if (!SchemaName.isEmpty()) return "From Table: " + SchemaName + "." + TableName;
  return "From Table: " + TableName;
}

QString TDBReader::BadFileName() { return TableBadFileName(TableName); }
