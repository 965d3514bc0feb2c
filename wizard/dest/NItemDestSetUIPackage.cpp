#include "wizard/dest/NItemDestSetUIPackage.h"

#include "wizard/framework/ConvertPartFactory.h"

TNItemDestSetUIPackage::TNItemDestSetUIPackage(const QString& ADestType)
    : ContainPackage(ConvertPartFactory()->NewDestSetContainUIPackage(ADestType)) {}

TNItemDestSetUIPackage::~TNItemDestSetUIPackage() = default;

void TNItemDestSetUIPackage::BindForm(QWidget* AForm) {
  ContainPackage->BindForm(AForm);
}
