#include "wizard/source/ShowDataSourceUIPackage.h"

#include "foundation/UIUtil.h"
#include "wizard/framework/ConvertPartFactory.h"

TShowDataSourceUIPackage::TShowDataSourceUIPackage(const QString& AOriginType)
    : OriginType(AOriginType), InnerPackage(ConvertPartFactory()->NewSourceUIPackage(AOriginType)) {}

TShowDataSourceUIPackage::~TShowDataSourceUIPackage() = default;

void TShowDataSourceUIPackage::BindForm(QWidget* AForm) {
  InnerPackage->SetType = SetType;
  InnerPackage->BindForm(AForm);
  Grid = FindComponentByName<QTableWidget>(AForm, "grdData");
}
