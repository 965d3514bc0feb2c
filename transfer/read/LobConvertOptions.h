#pragma once
// Options for the large-object values of a database source: whether text
// and binary large objects are exported (written to files) instead of being
// handed over as values. Stored as "ExportBlob" and "ExportClob".

#include "transfer/base/DataConvertModel.h"

class TLobConvertOptions : public TDataConvertModel {
 public:
  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;
  // Copies the settings of another model of this class (or a subclass).
  virtual void Assign(const TLobConvertOptions& ASource);

  bool ExportClob = false;
  bool ExportBlob = false;
};
