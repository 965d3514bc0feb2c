#pragma once
// The base of the controllers of a many-item destination set's container
// (a schema of tables, a folder of files).

#include "wizard/DataConvertController.h"

class TDestSetContainController : public TDataConvertController {
 public:
  // The source changed; base: nothing.
  virtual void SourceChanged() {}
};
