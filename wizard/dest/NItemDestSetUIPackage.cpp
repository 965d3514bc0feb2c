#include "wizard/dest/NItemDestSetUIPackage.h"

#include "wizard/kinds/ConvertSessionObjectFactory.h"

TNItemDestSetUIPackage::TNItemDestSetUIPackage(const QString& ADestType)
    : ContainPackage(ConvertSessionObjectFactory()->NewDestSetContainUIPackage(ADestType)) {}

TNItemDestSetUIPackage::~TNItemDestSetUIPackage() = default;

void TNItemDestSetUIPackage::BindForm(QWidget* AForm) {
  ContainPackage->BindForm(AForm);
}
