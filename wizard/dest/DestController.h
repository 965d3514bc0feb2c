#pragma once
// The base of every destination-area controller: it knows the source item's
// options, so that the destination can follow a change of the source.

#include "wizard/framework/DataConvertController.h"

class TSourceOptions;

class TDestController : public TDataConvertController {
 public:
  // Not owned.
  virtual void SetSourceOptions(TSourceOptions* AOptions) { SourceOptions = AOptions; }
  // The source changed; base: nothing.
  virtual void SourceChanged() {}
  // Shows what the run wrote.
  virtual void ViewResult() = 0;

  TSourceOptions* SourceOptions = nullptr;
};
