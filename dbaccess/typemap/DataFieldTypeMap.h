#pragma once
// Column types of a destination table made from a query result: the result
// columns' field types (the data-access layer's names, "ftString",
// "ftLargeint", or the same without "ft") become the destination's column
// types, one table per database kind (the kinds of TDBFieldTypeMap). A
// field type a table lacks gets the table's "unknown" type. String fields
// get the configured default column type when one is set; a float field
// becomes a MySQL double (its float has too few bytes for most numbers).

#include <QString>
#include <array>

#include "dbaccess/typemap/DBFieldTypeMap.h"
#include "foundation/StringList.h"
#include "platform/runtime/Object.h"

class TDataFieldTypeMap : public TObject {
 public:
  TDataFieldTypeMap();

  // Selects the kind's table; a name of another kind leaves the selection.
  void SetDBType(const QString& ADBType);
  // "" before a table is selected.
  QString GetColumnType(const QString& AFieldTypeName) const;

  // field type (lower case, no "ft") -> column type, in TDBFieldTypeMap::Kinds() order
  std::array<TStringList, TDBFieldTypeMap::KindCount> TypeMaps;
  const TStringList* TypeMap = nullptr;  // borrowed from TypeMaps
  QString DBType;
};
