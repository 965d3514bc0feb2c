// The application's own windows as the accessibility bus reports them: the
// main window and every dialog and window it opens. Each control a person
// can operate has a name of words (tests/wizard/wizards/AccessibleNamesTest.cpp
// walks the wizards' forms).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/crashreport/ExceptionReportDlg.h"
#include "app/crashreport/WebBrowserForm.h"
#include "app/dialogs/AboutBox.h"
#include "app/dialogs/NotifyUpdateDlg.h"
#include "app/dialogs/QuenlatLogonForm.h"
#include "app/dialogs/TextViewerForm.h"
#include "app/logs/LogViewerForm.h"
#include "app/mainwindow/DBInfoDlg.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/StartTaskDlg.h"
#include "app/mainwindow/TabRenameDlg.h"
#include "app/query/SqlForm.h"
#include "app/query/ViewDataForm.h"
#include "tests/support/AccessibleNames.h"
#include "tests/wizard/WizardSides.h"
#include "wizard/saving/SessionManager.h"

namespace {

class FormNamesTest : public WizardTest::SidesTest {
 protected:
  template <typename T>
  void Walk(const QString& AName) {
    T form;
    for (const QString& control : AccessibleNames::UnnamedInputs(&form)) Unnamed.append(AName + ": " + control);
  }

  QStringList Unnamed;
};

TEST_F(FormNamesTest, EveryControlOfEveryApplicationWindowHasAName) {
  TSessionManager manager{nullptr};
  SetSessionManager(&manager);
  Walk<TMainForm>("TMainForm");
  Walk<TQuenlatLogonForm>("TQuenlatLogonForm");
  Walk<TStartTaskDlg>("TStartTaskDlg");
  Walk<TSqlForm>("TSqlForm");
  Walk<TViewDataForm>("TViewDataForm");
  Walk<TTextViewerForm>("TTextViewerForm");
  Walk<TDBInfoDlg>("TDBInfoDlg");
  Walk<TTabRenameDlg>("TTabRenameDlg");
  Walk<TLogViewerForm>("TLogViewerForm");
  Walk<TAboutBox>("TAboutBox");
  Walk<TNotifyUpdateDlg>("TNotifyUpdateDlg");
  Walk<TExceptionReportDlg>("TExceptionReportDlg");
  Walk<TWebBrowserForm>("TWebBrowserForm");
  SetSessionManager(nullptr);
  EXPECT_TRUE(Unnamed.isEmpty()) << Unnamed.join("\n").toStdString();
}

}  // namespace
