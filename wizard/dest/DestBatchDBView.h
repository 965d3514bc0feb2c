#pragma once
// The write mode of a table-set destination as the radio group's chosen
// item. The group raises no change of its own: its value reaches the model
// when the controller saves. For Replace a note under it says that each
// table is emptied first, and what a run that fails leaves of it.

#include <QString>

#include "wizard/framework/DataConvertView.h"

class QLabel;
class TDestBatchDBUIPackage;
class TRadioGroup;

class TDestBatchDBView : public TDataConvertView {
 public:
  explicit TDestBatchDBView(TDestBatchDBUIPackage& APackage);

  // The chosen item's text; empty when none is chosen.
  QString GetLoadType() const;
  // The item equal to AName; none when it is not among them.
  void SelectLoadType(const QString& AName);

  TRadioGroup* const RadioGroup;
  QLabel* const LoadTypeNote;  // may be null
};
