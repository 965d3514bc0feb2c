#pragma once
// The source model of an item read from a data file, which may first be
// downloaded from a web address. The reader is a TFileReader of the kind
// that registers a file source.
//
// Session keys: "SourceFile" (the older "DataFile" is read when it is
// missing) and "SourceUrl". Loading a web source downloads the file at once
// on the command-line road, and with the window open only when the local
// file is missing; a download that fails or is stopped before the whole
// file came stops the load with
// "Download exception: <message>".

#include <QString>

#include "transfer/options/SourceOptions.h"

class TFileSourceOptions : public TSourceOptions {
 public:
  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  // A one-item source names the same file (a web source the same address).
  bool IsEqual(const TDataConvertModel& AOther) const override;
  // Every column, named in the table structure, which takes each field's
  // type from the sample rows.
  void RefreshTableStruct() override;

  // SourceUrl when set, else SourceFile.
  QString SourceDesc() const override;
  // The file-name part of SourceFile.
  QString ItemName() const override;
  void SetItemName(const QString& AName) override;
  // "url" (any letter case) sets SourceUrl.
  void SetParamValue(const QString& AName, const QString& AValue) override;
  // "url" gives SourceUrl, "datafile" SourceFile, other names nothing.
  QString GetParamValue(const QString& AName) const override;
  bool IsFileSource() const override { return true; }

  virtual QString GetFile() const { return SourceFile; }
  // SourceFile, and both item names from its name without folder and extension.
  virtual void SetFile(const QString& AName);

  QString SourceFile;
  // Empty for a local file.
  QString SourceUrl;
  bool AddFileNameColumn = false;
  bool FileNameWithoutExt = false;

 protected:
  // Hands the file-name column settings to the reader, a TFileReader.
  void ConfigDataReader() override;
  // The stored selection stays as it is.
  void ValidateColumnIndexes() override {}

 private:
  void DownloadSourceFile();
};
