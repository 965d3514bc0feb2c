#include "platform/widgets/NumberEdit.h"

#include <QIntValidator>

TNumberEdit::TNumberEdit(QWidget* parent, int minimum, int maximum) : QLineEdit(parent) {
  setValidator(new QIntValidator(minimum, maximum, this));
}

int TNumberEdit::Value() const {
  return text().toInt();
}

void TNumberEdit::SetValue(int value) {
  setText(QString::number(value));
}
