#pragma once
// The destination schema of a table destination; on construction the
// target side's default schema (for MySQL the connected database).
//
// Session key: "DestSchema" (read, else the older "Schema").

#include <QString>

#include "transfer/base/DataConvertModel.h"

class TDestSchemaOptions : public TDataConvertModel {
 public:
  TDestSchemaOptions();

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;
  // A schema the target database lacks (none when no schema is named, or
  // the database has no schemas).
  QStringList RunProblems() override;

  QString DestSchema;
};
