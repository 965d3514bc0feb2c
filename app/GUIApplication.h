#pragma once
// The GUI road's Qt application object. An Exception that escapes an event
// handler reaches the application object's handler (logged, shown in the
// crash report) instead of ending the program; EAbort passes quietly.

#include <QApplication>

class TGUIApplication : public QApplication {
 public:
  TGUIApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  bool notify(QObject* AReceiver, QEvent* AEvent) override;
};
