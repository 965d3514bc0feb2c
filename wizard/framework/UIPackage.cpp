#include "wizard/framework/UIPackage.h"

void TUIPackage::BindForm(QWidget*) {}
