#include "wizard/dest/DestBatchDBView.h"

#include "platform/widgets/RadioGroup.h"
#include "wizard/dest/DestBatchDBUIPackage.h"

TDestBatchDBView::TDestBatchDBView(TDestBatchDBUIPackage& APackage) : RadioGroup(APackage.rgConvertType) {}

QString TDestBatchDBView::GetLoadType() const {
  return RadioGroup->Items().value(RadioGroup->ItemIndex());
}

void TDestBatchDBView::SelectLoadType(const QString& AName) {
  RadioGroup->SetItemIndex(int(RadioGroup->Items().indexOf(AName)));
}
