#include "wizard/NItemDestSetUIPackage.h"

#include "wizard/ConvertSessionObjectFactory.h"

TNItemDestSetUIPackage::TNItemDestSetUIPackage(const QString& ADestType)
    : ContainPackage(ConvertSessionObjectFactory()->NewDestSetContainUIPackage(ADestType)) {}

TNItemDestSetUIPackage::~TNItemDestSetUIPackage() = default;

void TNItemDestSetUIPackage::BindForm(QWidget* AForm) {
  ContainPackage->BindForm(AForm);
}
