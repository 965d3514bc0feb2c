#pragma once
// The one write mode of every table of a many-item destination set:
// "Replace", "Append" or "Struct Only" (the tables are created, no rows are
// copied). Stored as that text under "LoadType"; the older values "0" and
// "1" read as "Replace" and "Append".

#include <QString>

#include "transfer/base/DataConvertModel.h"

class TDestBatchDBOptions : public TDataConvertModel {
 public:
  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;

  QString LoadType;
};
