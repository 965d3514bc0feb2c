#pragma once
// The preview of destinations that have none: every operation does nothing.

#include "wizard/run/PreviewController.h"

class TNullPreviewController : public TPreviewController {
 public:
  void SelectColumn(int /*AColumn*/) override {}
  void SourceChanged() override {}
  void FieldMapChanged() override {}
};
