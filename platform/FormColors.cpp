#include "platform/FormColors.h"

#include <QPalette>
#include <QWidget>

void SetFormColor(QWidget* AForm, const QColor& AColor) {
  QPalette palette = AForm->palette();
  palette.setColor(QPalette::Window, AColor);
  AForm->setPalette(palette);
  AForm->setAutoFillBackground(true);
}
