#include "wizard/itemmap/NullItemMapUIPackage.h"

void TNullItemMapUIPackage::BindForm(QWidget*) {}
