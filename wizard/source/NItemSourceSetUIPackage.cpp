#include "wizard/source/NItemSourceSetUIPackage.h"

#include "wizard/framework/ConvertPartFactory.h"

TNItemSourceSetUIPackage::TNItemSourceSetUIPackage(const QString& ASourceType, const QString& ASetType)
    : ChoicePackage(ConvertPartFactory()->NewSourceSetChoiceUIPackage(ASourceType)) {
  if (ConvertPartFactory()->NeedsSourceFirstPage(ASourceType)) {
    SourcePackage = ConvertPartFactory()->NewSourceUIPackage(ASourceType);
    SourcePackage->SetType = ASetType;
  }
}

TNItemSourceSetUIPackage::~TNItemSourceSetUIPackage() = default;

void TNItemSourceSetUIPackage::BindForm(QWidget* AForm) {
  ChoicePackage->BindForm(AForm);
  if (SourcePackage) SourcePackage->BindForm(AForm);
}
