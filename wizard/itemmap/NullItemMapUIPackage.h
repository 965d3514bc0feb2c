#pragma once
// The item-map package of conversions without an item-map page: it finds
// nothing.

#include "wizard/itemmap/ItemMapUIPackage.h"

class TNullItemMapUIPackage : public TItemMapUIPackage {
 public:
  void BindForm(QWidget* AForm) override;
};
