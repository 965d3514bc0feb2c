#include "platform/widgets/DropDownComboBox.h"

void TDropDownComboBox::showPopup() {
  emit DropDown();
  QComboBox::showPopup();
}
