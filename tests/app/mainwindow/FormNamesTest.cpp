// The application's own windows as the accessibility bus reports them: the
// main window and every dialog and window it opens. Each control a person
// can operate has a name of words (tests/wizard/AccessibleNamesTest.cpp
// walks the wizards' forms).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/AboutBox.h"
#include "app/DBInfoDlg.h"
#include "app/ExceptionReportDlg.h"
#include "app/LogViewerForm.h"
#include "app/MainForm.h"
#include "app/NotifyUpdateDlg.h"
#include "app/QuenlatLogonForm.h"
#include "app/SqlForm.h"
#include "app/StartTaskDlg.h"
#include "app/TabRenameDlg.h"
#include "app/TextViewerForm.h"
#include "app/ViewDataForm.h"
#include "app/WebBrowserForm.h"
#include "tests/support/AccessibleNames.h"
#include "tests/wizard/WizardSides.h"
#include "wizard/SessionManager.h"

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
