#include "platform/widgets/FormPosition.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace {

class TOpenerPlacement : public QObject {
 public:
  explicit TOpenerPlacement(QWidget* AForm) : QObject(AForm), FForm(AForm) {}

  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AWatched == FForm && AEvent->type() == QEvent::Show && !AEvent->spontaneous())
      CenterOnWindow(FForm, OpenerOf(FForm));
    return false;
  }

 private:
  QWidget* FForm;
};

}  // namespace

void CenterOnScreen(QWidget* AForm) {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    AForm->move(screen->availableGeometry().center() - AForm->rect().center());
}

void CenterOnWindow(QWidget* AForm, const QWidget* AAnchor) {
  if (!AAnchor) {
    CenterOnScreen(AForm);
    return;
  }
  // Client areas: the frame of a form not shown yet is unknown.
  QRect placed(QPoint(), AForm->size());
  placed.moveCenter(AAnchor->window()->geometry().center());
  AForm->setGeometry(placed);
}

const QWidget* OpenerOf(const QWidget* AForm) {
  const QWidget* parent = AForm->parentWidget() ? AForm->parentWidget()->window() : nullptr;
  if (parent && parent->isVisible()) return parent;
  // A modal window (a wizard's page, a dialog) is the one the user works
  // in, even before the system made it the active one.
  for (const QWidget* window : {QApplication::activeModalWidget(), QApplication::activeWindow()})
    if (window && window != AForm) return window;
  return nullptr;
}

void PlaceOverOpener(QWidget* AForm) {
  AForm->installEventFilter(new TOpenerPlacement(AForm));
}
