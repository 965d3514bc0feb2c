#pragma once
// A combo box that tells when its list is about to drop down, so that the
// items can be filled just before they are shown.

#include <QComboBox>

class TDropDownComboBox : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;

  void showPopup() override;

 signals:
  void DropDown();
};
