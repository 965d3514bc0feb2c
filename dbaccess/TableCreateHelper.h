#pragma once
// Prepares the create-table dialog for a query source: the field types of
// the query's result columns become column types of the destination.

#include <QString>

#include "dbaccess/DataFieldTypeMap.h"
#include "foundation/StringList.h"
#include "platform/Object.h"

class TTableCreateHelper : public TObject {
 public:
  // AFieldTypes: name=field type of each result column ("String",
  // "ftLargeint"). FieldTypes becomes name=column type of ADestDBType, one
  // entry per result column in order (a repeated name stays repeated, so
  // the dialog numbers it rather than losing a column), adjusted by the
  // destination's dialect.
  void ConvertFieldTypes(const TStringList& AFieldTypes, const QString& ADestDBType);

  QString Schema;
  QString TableName;
  TStringList FieldTypes;
  TStringList FieldNames;
  TDataFieldTypeMap TypeMap;
};
