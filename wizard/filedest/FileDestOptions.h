#pragma once
// The destination options of one file: the file and its encoding, the
// export settings of the file type (made by the session object factory for
// that type) and the destination fields. The export settings make the
// writer; these options hand it the file, the encoding and the fields
// before each item.
//
// Session keys: those of the file options and of the export options, then
// "Fields": one row per field joined by "|", each "<field>;;<date
// format>;<NULLIF text>".

#include <QString>
#include <memory>

#include "transfer/options/DestOptions.h"
#include "wizard/filedest/DestFileOptions.h"
#include "wizard/filedest/FileExportOptions.h"

class TFileDestOptions : public TDestOptions {
 public:
  explicit TFileDestOptions(const QString& AFileType);
  ~TFileDestOptions() override;

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  // A "Fields" row of fewer than four parts raises "TFileDestOptions.
  // LoadFromFile, Parse Fields Error." and keeps the rows read before it.
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;

  // "File: <file> " + the export options' description.
  QString DestDesc() const override;
  // The file-name part of the file.
  QString ItemName() const override;
  // One setting per field of the export options' structure, "auto detect".
  void LoadDefaultItems() override;

  // The "Fields" text of the current settings.
  QString FieldsText() const;

  const QString FileType;
  const std::unique_ptr<TDestFileOptions> DestFileOptions;
  const std::unique_ptr<TFileExportOptions> ExportOptions;

 protected:
  // Nothing: the export options make the writer for each item.
  void CreateDataWriter() override {}
  void FreeDataWriter() override;
  void ConfigDataWriter() override;

 private:
  void LoadFields(const QString& AText);

  std::unique_ptr<TDateFormatMatcher> FMatcher;
};
