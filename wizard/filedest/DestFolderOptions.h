#pragma once
// The folder of a folder container and the encoding of its files.
//
// Session keys: "DestFolder" (the older "DataFolder" when empty) and
// "Encoding" (read as for a file destination, DestFileOptions.h).

#include <QString>

#include "transfer/base/DataConvertModel.h"

class TDestFolderOptions : public TDataConvertModel {
 public:
  // DestFolder starts as "<Documents>/export_tables".
  TDestFolderOptions();

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;

  QString DestFolder;
  QString Encoding;
};

// "<Documents>/export_tables", the folder a folder container proposes.
QString DefaultExportFolder();
