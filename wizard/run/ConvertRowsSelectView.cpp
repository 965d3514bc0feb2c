#include "wizard/run/ConvertRowsSelectView.h"

#include "wizard/run/ConvertRowsSelectUIPackage.h"

namespace {

const QString OnChange = QStringLiteral("OnChange");

}  // namespace

TConvertRowsSelectView::TConvertRowsSelectView(TConvertRowsSelectUIPackage& APackage)
    : ConvertRowsCombo(APackage.cbbConvertRows),
      ConvertRowsEdit(APackage.edtConvertRows),
      SkipRowsEdit(APackage.edtSkipRows),
      SkipRowsLabel(APackage.lblSkipRows) {
  HandleControlEvent(ConvertRowsCombo, OnChange, [this](QObject* ASender) { ConvertRowsChanged(ASender); });
  RegisterEvent(ConvertRowsCombo, OnChange);
  RegisterChangeEvent(ConvertRowsEdit, OnChange);
  // Registered too, so that filling the skip count never echoes as a change.
  RegisterChangeEvent(SkipRowsEdit, OnChange);
  Reset();
}

void TConvertRowsSelectView::Reset() {
  DetachEvents();
  ConvertRowsCombo->setCurrentIndex(0);
  ShowPartControls(false);
  RestoreEvents();
}

void TConvertRowsSelectView::ShowPartControls(bool AVisible) {
  ConvertRowsEdit->setVisible(AVisible);
  SkipRowsEdit->setVisible(AVisible);
  SkipRowsLabel->setVisible(AVisible);
}

void TConvertRowsSelectView::ConvertRowsChanged(QObject* ASender) {
  ShowPartControls(ConvertRowsCombo->currentIndex() > 0);
  DoChange(ASender);
}
