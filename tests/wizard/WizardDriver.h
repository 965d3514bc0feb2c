#pragma once
// Drives a whole wizard from inside its modal loop, as a user would: the
// test's script runs once the first page shows; whatever the script leaves
// open is closed afterwards, so a failing script never hangs the test.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "foundation/RunContext.h"
#include "wizard/pages/ConvertDlg.h"
#include "wizard/wizards/ConvertWizard.h"

namespace WizardTest {

// AScript inside the modal loop of AStart (Execute when empty).
inline void RunWizard(TConvertWizard& AWizard, const std::function<void()>& AScript,
                      const std::function<void()>& AStart = {}) {
  QTimer::singleShot(0, [&AWizard, AScript] {
    AScript();
    if (AWizard.IsRunning()) {
      ADD_FAILURE() << "the wizard was left open";
      AWizard.ConvertPage->EndRun();
      if (TWizardDlg* page = AWizard.CurrentPage()) page->close();
    }
  });
  if (AStart) AStart();
  else AWizard.Execute();
  EXPECT_FALSE(AWizard.IsRunning());
}

// While it lives, what runs hand over to the error report (the crash
// report of the GUI) is kept in Reports; Forgotten counts the runs that
// dropped their errors as shown already.
struct TRunReports {
  TRunReports() {
    RunContext::SetErrorReporter([this](const QString& AMessage) { Reports.append(AMessage); },
                                 [this] { ++Forgotten; });
  }
  ~TRunReports() { RunContext::SetErrorReporter({}); }
  TRunReports(const TRunReports&) = delete;
  TRunReports& operator=(const TRunReports&) = delete;

  QStringList Reports;
  int Forgotten = 0;
};

inline void Click(QAbstractButton* AButton) {
  ASSERT_TRUE(AButton->isVisible() && AButton->isEnabled()) << AButton->objectName().toStdString();
  QTest::mouseClick(AButton, Qt::LeftButton);
}

}  // namespace WizardTest
