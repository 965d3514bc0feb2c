#pragma once
// The container of a many-item file destination: a folder that receives one
// file per item, with the export settings of the file type that every item
// file takes. Aimed at an item, it names the item's file after the item
// inside the folder: separators and ".." in the name cannot place the file
// anywhere else.
//
// Session keys: those of the folder options, then of the export options.

#include <QString>
#include <memory>

#include "wizard/dest/DestSetContainOptions.h"
#include "wizard/filedest/DestFolderOptions.h"
#include "wizard/filedest/FileExportOptions.h"

class TFolderContainOptions : public TDestSetContainOptions {
 public:
  explicit TFolderContainOptions(const QString& AFileType);
  ~TFolderContainOptions() override;

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;

  // ADestOptions must be a TFileDestOptions (else "Cast Error: ..."). Its
  // file becomes "<folder>/<item name made safe>.<extension>", its encoding
  // the folder's, and its export options take these export options with
  // the second name of AItems.
  void ApplyReferableItems(TDestOptions& ADestOptions, const QStringList& AItems) override;
  // The folder.
  QString GetContainerName() const override;

  const QString FileType;
  const std::unique_ptr<TDestFolderOptions> DestFolderOptions;
  const std::unique_ptr<TFileExportOptions> ExportOptions;
};
