#pragma once
// The query sub-part of a query source: the statement as the user typed it,
// with its line breaks.
//
// Session key: "Sql", on one line: every line break is stored as the six
// characters "{<br>}" and read back as CR LF. A lone CR or LF is stored the
// same way, so a statement can never spill onto a line of its own (where
// its text would read as further keys of the section).

#include <QString>

#include "transfer/base/DataConvertModel.h"

class TSourceQueryOptions : public TDataConvertModel {
 public:
  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  // A missing key reads as an empty statement.
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  // The trimmed statements are equal, letter case counting.
  bool IsEqual(const TDataConvertModel& AOther) const override;

  // The stored form of a statement and back.
  static QString EncodeLineBreaks(const QString& ASql);
  static QString DecodeLineBreaks(const QString& AText);

  QString Sql;
};
