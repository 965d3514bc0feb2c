#pragma once
// The field map of destinations that keep one map per table (table sets):
// the page has none, so every operation does nothing.

#include "wizard/fieldmap/FieldMapController.h"

class TNullFieldMapController : public TFieldMapController {
 public:
  void SaveOptions() override {}
  void LoadOptions() override {}
  void FillSourceFields() override {}
  void FillDestFieldList() override {}
  void SourceChanged() override {}
  void DestChanged() override {}
};
