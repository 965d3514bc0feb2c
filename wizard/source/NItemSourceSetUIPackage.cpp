#include "wizard/source/NItemSourceSetUIPackage.h"

#include "wizard/kinds/ConvertSessionObjectFactory.h"

TNItemSourceSetUIPackage::TNItemSourceSetUIPackage(const QString& ASourceType, const QString& ASetType)
    : ChoicePackage(ConvertSessionObjectFactory()->NewSourceSetChoiceUIPackage(ASourceType)) {
  if (ConvertSessionObjectFactory()->NeedsSourceFirstPage(ASourceType)) {
    SourcePackage = ConvertSessionObjectFactory()->NewSourceUIPackage(ASourceType);
    SourcePackage->SetType = ASetType;
  }
}

TNItemSourceSetUIPackage::~TNItemSourceSetUIPackage() = default;

void TNItemSourceSetUIPackage::BindForm(QWidget* AForm) {
  ChoicePackage->BindForm(AForm);
  if (SourcePackage) SourcePackage->BindForm(AForm);
}
