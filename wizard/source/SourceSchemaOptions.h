#pragma once
// The schema sub-part of a table source: the chosen schema (empty for
// databases without schemas), whether views are listed beside tables, and
// the schema's table list (tables, then views when they are shown).
//
// Session keys: "SourceSchema" (read, else the older "Schema") and
// "ShowViews" ("1"/"0").

#include <QString>

#include "foundation/StringList.h"
#include "transfer/base/DataConvertModel.h"

class TDBObjectFactory;

class TSourceSchemaOptions : public TDataConvertModel {
 public:
  // Takes the source dictionary's selected schema, else its default schema,
  // and reads the table list.
  TSourceSchemaOptions();

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  // Ends by reading the table list of the loaded schema.
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  // Same schema (letter case counting) and the same "Show Views" flag.
  bool IsEqual(const TDataConvertModel& AOther) const override;

  void RefreshTableList();

  QString SourceSchema;
  bool ShowViews = false;
  TStringList TableList;
  // The source side's factory; not owned.
  TDBObjectFactory* DBObjectFactory = nullptr;
};
