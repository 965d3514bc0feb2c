#pragma once
// The destination column of a many-to-many item map: where each row's
// source item goes, following the source set and the destination set.

#include "wizard/framework/DataConvertController.h"

class TItemMapColumnConfig;
class TNToNItemMapOptions;

class TItemMapDestColumnController : public TDataConvertController {
 public:
  // Raises "Cast Error: TDataConvertModel to TNToNItemMapOptions, Real type:
  // <class>" for another model.
  void SetModel(TDataConvertModel* AModel) override;
  virtual void SourceChanged() = 0;
  virtual void DestChanged() = 0;
  virtual void AfterRun() = 0;
  // The grid columns a run's per-item results go to.
  void GiveColumnPositions(TItemMapColumnConfig& AConfig) const;

  bool HideDestColumn = false;
  bool HideFieldsColumn = false;
  TNToNItemMapOptions* ItemMapOptions = nullptr;
};
