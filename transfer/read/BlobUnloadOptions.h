#pragma once
// Large-object options under which a database reader writes each BLOB value
// of a row to a file of its own and hands over the file's name instead:
// <FolderRoot>/<group>/<row>.<field>.blob, FolderFileCount rows per group
// folder. No part of the program creates them yet.

#include "transfer/read/LobConvertOptions.h"

class TBlobUnloadOptions : public TLobConvertOptions {
 public:
  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;
  void Assign(const TLobConvertOptions& ASource) override;

  bool ToSeparateFile = false;
  QString FolderRoot;
  int FolderFileCount = 1000;
};
