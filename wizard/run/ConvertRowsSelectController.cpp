#include "wizard/run/ConvertRowsSelectController.h"

#include <cmath>

#include "foundation/RttiUtil.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/options/ConvertRowsSelectOptions.h"
#include "wizard/run/ConvertRowsSelectUIPackage.h"

namespace {

const QString AllRows = QStringLiteral("All");

}  // namespace

void TConvertRowsSelectController::SaveOptions() {
  const QString type = RowsSelectView->ConvertRowsCombo->currentText();
  RowsSelectOptions->LoadRowsType = type;
  RowsSelectOptions->LoadRows = type == AllRows ? 0 : qint32(std::lround(RowsSelectView->ConvertRowsEdit->value()));
  RowsSelectOptions->SkipRows = qint32(std::lround(RowsSelectView->SkipRowsEdit->value()));
}

void TConvertRowsSelectController::LoadOptions() {
  View->DetachEvents();
  QComboBox* combo = RowsSelectView->ConvertRowsCombo;
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
  const int index = IndexOfText(items, RowsSelectOptions->LoadRowsType);
  if (index >= 0) combo->setCurrentIndex(index);
  // The window's controls follow the selected item, as a change of the box
  // makes them, so a session loaded after one with a window hides them.
  RowsSelectView->ShowPartControls(combo->currentIndex() > 0);
  RowsSelectView->ConvertRowsEdit->setValue(RowsSelectOptions->LoadRows);
  RowsSelectView->SkipRowsEdit->setValue(RowsSelectOptions->SkipRows);
  View->RestoreEvents();
}

void TConvertRowsSelectController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TConvertRowsSelectUIPackage>(APackage);
  auto view = std::make_unique<TConvertRowsSelectView>(*package);
  RowsSelectView = view.get();
  View = std::move(view);
}

void TConvertRowsSelectController::SetModel(TDataConvertModel* AModel) {
  TDataConvertController::SetModel(AModel);
  RowsSelectOptions = TRttiUtil::CastObject<TDataConvertModel, TConvertRowsSelectOptions>(AModel);
}
