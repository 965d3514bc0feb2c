#include "transfer/read/FileReader.h"

#include "dbaccess/dialect/DBUtil.h"
#include "foundation/FileUtil.h"
#include "platform/runtime/SysUtils.h"

int TFileReader::FieldCount() {
  return ColumnNames.Count() + (AddFileNameColumn ? 1 : 0);
}

QString TFileReader::FieldName(int AIndex) {
  if (IsFileNameColumn(AIndex)) return FileNameColumnName;
  return ColumnNames.Strings(AIndex);
}

QString TFileReader::Value(int AIndex) {
  if (!IsFileNameColumn(AIndex)) {
    // A text file has no NULL of its own: it writes one as the text.
    QString value = RawValue(AIndex);
    return IsNullText(value) ? QString() : value;
  }
  return FileNameWithoutExt ? ExtractFileBaseName(FileName) : FileName.mid(FileName.lastIndexOf('/') + 1);
}

QString TFileReader::Desc() {
  return "From File: " + FileName;
}

QString TFileReader::BadFileName() {
  const QString ext = ExtractFileExt(FileName);
  const bool csv = ext == QLatin1String(".txt") || ext == QLatin1String(".xls") || ext == QLatin1String(".xlsx");
  return FileName.left(FileName.size() - ext.size()) + "_bad" + (csv ? ".csv" : ".txt");
}

bool TFileReader::IsFileNameColumn(int AIndex) const {
  return AddFileNameColumn && AIndex == ColumnNames.Count();
}
