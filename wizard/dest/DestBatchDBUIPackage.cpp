#include "wizard/DestBatchDBUIPackage.h"

#include "foundation/UIUtil.h"
#include "platform/RadioGroup.h"

void TDestBatchDBUIPackage::BindForm(QWidget* AForm) {
  rgConvertType = FindComponentOrRaise<TRadioGroup>(AForm, "rgConvertType");
}
