#pragma once
// The base of a file destination's export settings: what one file format
// adds to a file destination (delimiters, sheets and the like). A format
// derives from it, makes its own file writer and prepares it for each item;
// the file destination hands it the item's name, the destination fields and
// whether the many-to-many item map chose the item. The formats are made by
// the session object factory by destination type ("FileExportOptions").

#include <QString>
#include <memory>

#include "transfer/base/DataConvertModel.h"

class TDateFormatMatcher;
class TFileWriter;
class TStringList;
class TTableStruct;

class TFileExportOptions : public TDataConvertModel {
 public:
  TFileExportOptions();
  ~TFileExportOptions() override;
  TFileExportOptions(const TFileExportOptions&) = delete;
  TFileExportOptions& operator=(const TFileExportOptions&) = delete;

  // Makes the format's writer (SetWriter); the file destination sets its
  // file name and encoding afterwards.
  virtual void CreateWriter() = 0;
  // Readies the writer for the item once the fields are known.
  virtual void PrepareWriter() = 0;
  // A folder container's item takes the container's settings; AItemName is
  // the source item's proposed name.
  virtual void AssignContainOptions(const TFileExportOptions& AContainOptions, const QString& AItemName) = 0;
  // A hook for formats that follow the destination file; base: nothing.
  virtual void SetDestFile(const QString& /*AFileName*/) {}
  // The extension of the format's files, without a point; base: "".
  virtual QString GetFileExt() const { return QString(); }
  // The format's own part of the destination's description; base: "".
  virtual QString GetExportDesc() const { return QString(); }
  // The file type the settings now ask for (a format with several kinds of
  // file); "" when they ask for none.
  virtual QString GetFileType() const { return QString(); }

  TFileWriter* Writer() const { return FWriter.get(); }
  void FreeWriter();
  // The destination's four field lists into the table structure: the names,
  // the name=format and name=NULLIF-text lists, the key fields.
  void SetFields(const TStringList& AFieldNames, const TStringList& ADateFormats, const TStringList& ANullIfValues,
                 const TStringList& AKeyFields);
  // A new matcher over the table structure; the caller owns it.
  std::unique_ptr<TDateFormatMatcher> NewDateFormatMatcher() const;

  // Set by the file destination before each item.
  QString ItemName;
  const std::unique_ptr<TTableStruct> TableStruct;
  bool ItemMapped = false;

 protected:
  void SetWriter(std::unique_ptr<TFileWriter> AWriter);

 private:
  std::unique_ptr<TFileWriter> FWriter;
};
