#pragma once
// The base of a file format's export controller, the sub-controller of a
// file destination or a folder container that edits the format's settings.
// The owner tells it the destination file and a change of the source.

#include <QString>

#include "wizard/framework/DataConvertController.h"

class TFileExportController : public TDataConvertController {
 public:
  // The destination file changed; base: nothing.
  virtual void SetDestFile(const QString& /*AFileName*/) {}
  // The source changed; base: nothing.
  virtual void SourceChanged() {}
};
