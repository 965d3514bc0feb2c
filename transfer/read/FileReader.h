#pragma once
// The base of readers over the rows of a data file. A subclass reads the
// file's own columns (RawValue); this base adds the optional last column
// "FileName" with the name of the file read, and names the source and its
// rejected-rows file after the file.

#include <QString>

#include "foundation/StringList.h"
#include "transfer/base/DataReader.h"

class TFileReader : public TDataReader {
 public:
  // The file's own columns, plus the "FileName" column when it is added.
  int FieldCount() override;
  QString FieldName(int AIndex) override;
  // The file-name column holds the name of FileName without its folder (and
  // without its extension when FileNameWithoutExt); every other column is
  // RawValue, "null" and "(null)" read as NULL.
  QString Value(int AIndex) override;
  // "From File: " + FileName.
  QString Desc() override;
  // Beside the file: its name without extension + "_bad", with ".csv" for a
  // ".txt", ".xls" or ".xlsx" file and ".txt" for any other, so that the
  // rejected rows never take the place of a CSV source.
  QString BadFileName() override;

  bool AddFileNameColumn = false;
  bool FileNameWithoutExt = false;
  QString FileName;
  TStringList ColumnNames;

 protected:
  // The text of column AIndex of the current row.
  virtual QString RawValue(int AIndex) = 0;

 private:
  bool IsFileNameColumn(int AIndex) const;
};

// The name of the extra column.
inline const QString FileNameColumnName = QStringLiteral("FileName");
