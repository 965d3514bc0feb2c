#pragma once
// The source column of a many-to-many item map: which source items the
// grid's rows are and which of them take part.

#include "wizard/framework/DataConvertController.h"

class TItemMapSourceColumnOptions;
class TItemMapSourceColumnView;
class TNToNItemMapOptions;

class TItemMapSourceColumnController : public TDataConvertController {
 public:
  // Raises "Cast Error: TDataConvertModel to TNToNItemMapOptions, Real type:
  // <class>" for another model.
  void SetModel(TDataConvertModel* AModel) override;
  // The items' source names checked among the rows (an empty grid gets one
  // row per item).
  void LoadOptions() override;
  // The checked rows become the items, each with no destination yet (the
  // destination column saves after this one).
  void SaveOptions() override;
  virtual void BeforeLoad() {}
  // One row per item the source set chose.
  void FillFromSourceSet();

  TNToNItemMapOptions* ItemMapOptions = nullptr;
  TItemMapSourceColumnOptions* SourceColumnOptions = nullptr;
  TItemMapSourceColumnView* SourceView = nullptr;
};
