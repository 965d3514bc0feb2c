#pragma once
// The controller of a session's item map: it hears when the source set or
// the destination set changed and when a run has ended, so that its item
// rows can follow them.

#include "wizard/framework/DataConvertController.h"

class TItemMapController : public TDataConvertController {
 public:
  virtual void SourceChanged() = 0;
  virtual void DestChanged() = 0;
  // After a wizard run, whatever its outcome.
  virtual void AfterRun() = 0;
};
