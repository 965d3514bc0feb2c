/*
 * Describes the reader's source and names its rejected-rows file from the table name.
 */
#include "transfer/DBReader.h"

#include <QDir>

#include "foundation/SystemUtil.h"
#include "platform/Exception.h"
#include "platform/SysUtils.h"

QString TDBReader::Desc() {
  if (Kind != ReaderKindTable) return "From Query: " + SqlText;
  if (!SchemaName.isEmpty()) return "From Table: " + SchemaName + "." + TableName;
  return "From Table: " + TableName;
}

QString TDBReader::BadFileName() {
  const QString folder = GetMyDocumentsDir() + "/Tandrel";
  // mkpath also creates missing parents, so merely asking for the name can touch the disk and
  // raise.
  if (!QDir(folder).exists() && !QDir().mkpath(folder)) throw Exception("Cannot create \"" + folder + "\"");
  return folder + "/" + LowerCase(TableName) + "_bad.csv";
}
