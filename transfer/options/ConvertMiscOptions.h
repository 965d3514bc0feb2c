#pragma once
// How many failed rows an item may have before it stops, and the file that
// receives a wizard run's status lines.
// Session keys: "ErrorsToAllow" (a file without it, or with no number,
// loads 50), "LogFile".

#include <QString>

#include "transfer/base/DataConvertModel.h"

class TConvertMiscOptions : public TDataConvertModel {
 public:
  // What a session file without "ErrorsToAllow" loads.
  static constexpr int DefaultErrorsToAllow = 50;

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;

  // Failed rows an item may have; 0 means no limit. A new model holds 0.
  qint32 ErrorsToAllow = 0;
  // Empty for none.
  QString LogFile;
};
