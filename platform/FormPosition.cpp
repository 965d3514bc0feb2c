#include "platform/FormPosition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CenterOnScreen(QWidget* AForm) {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    AForm->move(screen->availableGeometry().center() - AForm->rect().center());
}

void CenterOnWindow(QWidget* AForm, const QWidget* AAnchor) {
  if (!AAnchor) {
    CenterOnScreen(AForm);
    return;
  }
  AForm->move(AAnchor->window()->geometry().center() - AForm->rect().center());
}
