#pragma once
// The base of the controllers of a many-item destination set's container
// (for tables, the destination schema with the set's write mode).

#include "wizard/framework/DataConvertController.h"

class TDestSetContainController : public TDataConvertController {
 public:
  // The source set changed; base: nothing.
  virtual void SourceChanged() {}
};
