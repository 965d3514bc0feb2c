#pragma once
// The writer side of the row protocol for files: the file name with its
// time-stamp macros, the encoding, the output fields and what the source
// structure says about its fields. Opening, encoding and the line forms are
// the subclasses' (TFlatFileWriter and below).

#include <QString>
#include <QStringList>

#include "transfer/base/DataWriter.h"
#include "transfer/write/TableStruct.h"

class TDestOptions;

// The encoding names a file destination offers, compared exactly.
namespace FileEncoding {
inline const QString Ansi = QStringLiteral("ANSI");
inline const QString Utf8 = QStringLiteral("UTF-8");
inline const QString Utf8Bom = QStringLiteral("UTF-8 + BOM");
inline const QString Unicode = QStringLiteral("Unicode");
inline const QString UnicodeBigEndian = QStringLiteral("Unicode Big Endian");
}  // namespace FileEncoding

class TFileWriter : public TDataWriter {
 public:
  QStringList FieldNames() override;
  // "To File: " + ExpandedFileName.
  QString Desc() override;
  // Takes the table name, field names and field types of the source.
  void InitBySourceTableStruct(TTableStruct* AStruct) override;
  // The destination options that configure the writer (not owned); the
  // output fields become theirs.
  virtual void SetOptions(TDestOptions* AOptions);

  // The macros "#yyyy#", "#mm#", "#dd#", "#hh#", "#mi#", "#ss#" are replaced
  // by the current time once, here.
  void SetFileName(const QString& AName);
  // The name exactly as given, for names made from data (a table called
  // "x#dd#" must not turn into a date).
  void SetLiteralFileName(const QString& AName);
  void SetEncoding(const QString& AName) { FEncoding = AName; }
  void SetFieldNames(const QStringList& AList) { FFieldNames = AList; }
  void SetSourceFieldNames(const QStringList& AList) { FSourceFieldNames = AList; }

  const QString& FileName() const { return FFileName; }
  const QString& ExpandedFileName() const { return FExpandedFileName; }
  const QString& Encoding() const { return FEncoding; }
  const QString& TableName() const { return FTableName; }
  const QStringList& SourceFieldNames() const { return FSourceFieldNames; }
  const TFieldTypeDictionary& FieldTypes() const { return FFieldTypes; }

  // Creates every missing folder of ExpandedFileName's path.
  void ForceFileDir();

  // Set by SetOptions; null when no destination options configured the
  // writer.
  TDestOptions* Options = nullptr;

 private:
  QString FTableName;
  TFieldTypeDictionary FFieldTypes;
  QString FEncoding;
  QString FFileName;
  QString FExpandedFileName;
  QStringList FFieldNames;
  QStringList FSourceFieldNames;
};
