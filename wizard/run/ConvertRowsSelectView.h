#pragma once
// The rows-select controls of the summary page: "All" or "Part" in the
// combo box; the rows and skip spin edits and the skip label are shown only
// for "Part". All three are silenced while the controller fills them.

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>

#include "wizard/framework/DataConvertView.h"

class TConvertRowsSelectUIPackage;

class TConvertRowsSelectView : public TDataConvertView {
 public:
  explicit TConvertRowsSelectView(TConvertRowsSelectUIPackage& APackage);

  // "All" selected, the spin edits and the label hidden; no change notice.
  void Reset();
  void ShowPartControls(bool AVisible);

  QComboBox* const ConvertRowsCombo;
  QDoubleSpinBox* const ConvertRowsEdit;
  QDoubleSpinBox* const SkipRowsEdit;
  QLabel* const SkipRowsLabel;

 private:
  void ConvertRowsChanged(QObject* ASender);
};
