#include "wizard/NullItemMapUIPackage.h"

void TNullItemMapUIPackage::BindForm(QWidget*) {}
