#pragma once
// A line edit that takes whole numbers only (digits, within a range) and
// gives its value as a number.

#include <QLineEdit>

class TNumberEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TNumberEdit(QWidget* parent = nullptr, int minimum = 0, int maximum = 2147483647);

  // 0 while the edit is empty.
  int Value() const;
  void SetValue(int value);
};
