#pragma once
// The base of the preview parts: it holds the source and destination item
// options whose rows a preview shows, both set by the view configuration.

#include "wizard/framework/DataConvertController.h"

class TDestOptions;
class TSourceOptions;

class TPreviewController : public TDataConvertController {
 public:
  // Both not owned.
  void SetDestOptions(TDestOptions* AOptions) { DestOptions = AOptions; }
  void SetSourceOptions(TSourceOptions* AOptions) { SourceOptions = AOptions; }

  virtual void SelectColumn(int AColumn) = 0;
  virtual void SourceChanged() = 0;
  virtual void FieldMapChanged() = 0;

  TDestOptions* DestOptions = nullptr;
  TSourceOptions* SourceOptions = nullptr;
};
