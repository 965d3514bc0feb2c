#pragma once
// The table sub-part of a table source: the chosen table or view, with
// copies of the schema and the "Show Views" flag so that the part lists the
// right names (the copies are neither saved nor compared).
//
// Session key: "SourceTable" (read, else the older "Table").

#include <QString>

#include "transfer/base/DataConvertModel.h"

class TSourceTableOptions : public TDataConvertModel {
 public:
  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  // Same table, letter case counting.
  bool IsEqual(const TDataConvertModel& AOther) const override;

  QString SourceTable;
  QString Schema;
  bool ShowViews = false;
};
