#pragma once
// The file of a file destination and its encoding (a name of
// FileEncoding, FileWriter.h).
//
// Session keys: "DestFile" (the older "DataFile" when empty) and
// "Encoding"; a file without an encoding reads the older "UseUnicode": on
// gives "Unicode", off or missing "ANSI".

#include <QString>

#include "transfer/base/DataConvertModel.h"

class TIniFile;

class TDestFileOptions : public TDataConvertModel {
 public:
  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;

  QString DestFile;
  QString Encoding;
};

// "Encoding" of the section, or the encoding the older "UseUnicode" stands
// for when it is empty; file and folder destinations share it.
QString ReadDestEncoding(const TIniFile& AIni, const QString& ASection);
