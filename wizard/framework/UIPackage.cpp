#include "wizard/UIPackage.h"

void TUIPackage::BindForm(QWidget*) {}
