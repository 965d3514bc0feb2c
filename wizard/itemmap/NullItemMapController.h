#pragma once
// The item map of the conversions without an item-map page: one source item
// (or a set poured into one destination) needs no map, so it ignores every
// change and every run.

#include "wizard/itemmap/ItemMapController.h"

class TNullItemMapController : public TItemMapController {
 public:
  void SourceChanged() override {}
  void DestChanged() override {}
  void AfterRun() override {}
};
