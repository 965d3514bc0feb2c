#pragma once
// The GUI road's Qt application object. While it exists, failures are shown
// in the crash report dialog. A failure that escapes an event handler
// reaches the application object's handler (logged, shown in the crash
// report) instead of ending the program; EAbort passes quietly.

#include <QApplication>
#include <exception>

class TGUIApplication : public QApplication {
 public:
  TGUIApplication(int& argc, char** argv);
  ~TGUIApplication() override;

  bool notify(QObject* AReceiver, QEvent* AEvent) override;

  // Makes the crash report dialog the way failures are shown (until
  // RemoveCrashReport); the constructor does this.
  static void InstallCrashReport();
  static void RemoveCrashReport();
  // What notify does with a failure that escaped an event handler: EAbort
  // passes quietly, anything else goes to the application object's handler.
  static void ReportUnhandled(const std::exception& AError);
};
