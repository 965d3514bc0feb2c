#pragma once
// The source column of a table-set item map over its table view.

#include "wizard/itemmap/ItemMapSourceColumnController.h"

class TTableItemMapSourceColumnController : public TItemMapSourceColumnController {
 public:
  // Raises "Cast Error: TPartUIPackage to TItemMapUIPackage, Real type:
  // <class>" for another package.
  void BindUIPackage(TPartUIPackage* APackage) override;
};
