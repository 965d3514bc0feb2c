#pragma once
// The destination column of a table-set item map: the destination schema's
// tables and "To Be Created" as each row's choices, matched automatically
// when either side changes, and the names of the tables a run created shown
// after it.

#include "wizard/itemmap/ItemMapDestColumnController.h"

class TTableItemMapDestColumnView;

class TTableItemMapDestColumnController : public TItemMapDestColumnController {
 public:
  // Raises "Cast Error: TPartUIPackage to TItemMapUIPackage, Real type:
  // <class>" for another package.
  void BindUIPackage(TPartUIPackage* APackage) override;
  void LoadOptions() override;
  void SaveOptions() override;
  void SourceChanged() override;
  // The chosen destination schema's tables become the choices.
  void DestChanged() override;
  // Rows that read "To Be Created" show the table the run made.
  void AfterRun() override;

  TTableItemMapDestColumnView* DestView = nullptr;

 private:
  void HideColumn(int AColumn, int ALeft, int ARight);
};
