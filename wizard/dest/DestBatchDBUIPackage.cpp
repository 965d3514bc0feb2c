#include "wizard/dest/DestBatchDBUIPackage.h"

#include <QLabel>

#include "foundation/UIUtil.h"
#include "platform/widgets/RadioGroup.h"

void TDestBatchDBUIPackage::BindForm(QWidget* AForm) {
  rgConvertType = FindComponentOrRaise<TRadioGroup>(AForm, "rgConvertType");
  lblConvertTypeNote = FindComponentByName<QLabel>(AForm, "lblConvertTypeNote");
}
