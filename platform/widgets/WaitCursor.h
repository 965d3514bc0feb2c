#pragma once
// The hourglass over one widget while an object lives, restored also when
// the work fails.

#include <QWidget>

class TWaitCursor {
 public:
  explicit TWaitCursor(QWidget& AWidget) : FWidget(AWidget) { FWidget.setCursor(Qt::WaitCursor); }
  ~TWaitCursor() { FWidget.unsetCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

 private:
  QWidget& FWidget;
};
