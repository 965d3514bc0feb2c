#pragma once
// Prepares the create-table dialog for a query source: the result columns
// become columns of the destination, of the type their table declares where
// the source tells it (converted as a table's columns are), else of their
// field type's. Where the source tells what the columns hold, each is typed
// by its values as a table's column is (an expression by its values alone).

#include <QString>
#include <vector>

#include "dbaccess/schema/ColumnContent.h"

#include "dbaccess/typemap/DataFieldTypeMap.h"
#include "foundation/StringList.h"
#include "foundation/StringMap.h"
#include "platform/runtime/Object.h"

class TTableCreateHelper : public TObject {
 public:
  // AFieldTypes: name=field type of each result column ("String",
  // "ftLargeint"); ADeclaredTypes: name=the type the column's table declares
  // in ASourceDBType ("numeric(10,2)"), for the columns that have one.
  // AContents: what each result column holds, by position (GetResultContents).
  // FieldTypes becomes name=column type of ADestDBType, one entry per result
  // column in order (a repeated name stays repeated, so the dialog numbers
  // it rather than losing a column), adjusted by the destination's dialect.
  void ConvertFieldTypes(const TStringList& AFieldTypes, const QString& ADestDBType,
                         const QString& ASourceDBType = QString(), const TStringMap& ADeclaredTypes = TStringMap(),
                         const std::vector<TColumnContent>* AContents = nullptr);

  QString Schema;
  QString TableName;
  TStringList FieldTypes;
  TStringList FieldNames;
  TDataFieldTypeMap TypeMap;
};
