#pragma once
// The row window of a run: all rows, or a number of rows after skipping
// some. Session keys: "LoadRowsType", "LoadRows", "SkipRows".

#include <QString>

#include "transfer/base/DataConvertModel.h"

class TConvertRowsSelectOptions : public TDataConvertModel {
 public:
  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;

  // LoadRowsType is "part" in any letter case.
  bool IsPartWindow() const;

  // "All" or "Part" as the rows-select page writes them.
  QString LoadRowsType;
  // Rows to move in a "Part" window.
  qint32 LoadRows = 0;
  // Rows to skip before the window.
  qint32 SkipRows = 0;
};
