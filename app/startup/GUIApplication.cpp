#include "app/startup/GUIApplication.h"

#include "app/application/App.h"
#include "app/crashreport/ExceptionReportDlg.h"
#include "app/logs/ExceptionStat.h"
#include "platform/runtime/Exception.h"
#include "platform/widgets/WidgetConventions.h"

TGUIApplication::TGUIApplication(int& argc, char** argv) : QApplication(argc, argv) {
  InstallWidgetConventions();
  InstallCrashReport();
}

TGUIApplication::~TGUIApplication() {
  RemoveCrashReport();
}

bool TGUIApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  try {
    return QApplication::notify(AReceiver, AEvent);
  } catch (const std::exception& e) {
    ReportUnhandled(e);
    return false;
  }
}

void TGUIApplication::InstallCrashReport() {
  TExceptionStat::ShowExceptionReport = ::ShowExceptionReport;
}

void TGUIApplication::RemoveCrashReport() {
  TExceptionStat::ShowExceptionReport = nullptr;
}

void TGUIApplication::ReportUnhandled(const std::exception& AError) {
  if (dynamic_cast<const EAbort*>(&AError)) return;
  if (AppInstance) AppInstance->HandleException(MessageOf(AError));
}
