// The frame of the wizard's page forms: the step list, the buttons and what
// they tell the wizard, and each one-to-one page form's controls laid out
// at the pages' size without overlapping or leaving the page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "foundation/StringList.h"
#include "tests/support/ErrorText.h"
#include "tests/support/QtPrinters.h"
#include "wizard/pages/OpenQueryDlg.h"
#include "wizard/pages/OpenTableDlg.h"
#include "wizard/pages/PreviewSummaryDlg.h"
#include "wizard/pages/SetTableDlg.h"
#include "wizard/pages/SimpleSummaryDlg.h"
#include "wizard/pages/WizardDlg.h"

namespace {

TStringList Captions() {
  return TStringList(QStringList{"Source=Open Source", "Target=Set Target", "Summary=Summary",
                                 "Convert=Convert Data"});
}

TEST(WizardDlgTest, FillsTheStepsAndMarksTheCurrentOne) {
  TWizardDlg page;
  EXPECT_EQ(page.windowTitle(), "Wizard Dlg");
  page.FillSteps(Captions(), 1);
  ASSERT_EQ(page.wimg1->count(), 4);
  QStringList steps;
  for (int i = 0; i < page.wimg1->count(); ++i) steps.append(page.wimg1->item(i)->text());
  EXPECT_EQ(steps, QStringList({"Source", "Target", "Summary", "Convert"}));
  EXPECT_EQ(page.wimg1->item(1)->toolTip(), "Set Target");
  EXPECT_TRUE(page.wimg1->item(1)->font().bold());
  EXPECT_FALSE(page.wimg1->item(0)->font().bold());
  EXPECT_EQ(page.windowTitle(), "Target");
  // Filled again, the list holds the new steps only.
  page.FillSteps(Captions(), 3);
  EXPECT_EQ(page.wimg1->count(), 4);
  EXPECT_TRUE(page.wimg1->item(3)->font().bold());
  EXPECT_FALSE(page.wimg1->item(1)->font().bold());
  EXPECT_EQ(page.windowTitle(), "Convert");
}

TEST(WizardDlgTest, TellsTheWizardOfBackNextAndClose) {
  TWizardDlg page;
  QStringList heard;
  page.OnBack = [&](QObject* ASender) { heard.append(ASender == &page ? "back" : "back from another"); };
  page.OnNext = [&](QObject* ASender) { heard.append(ASender == &page ? "next" : "next from another"); };
  TWizardDlg::TCloseAction keep = TWizardDlg::TCloseAction::None;
  page.OnClose = [&](QObject*, TWizardDlg::TCloseAction& AAction) {
    heard.append("close");
    AAction = keep;
  };
  page.show();
  EXPECT_TRUE(page.btnNext->isDefault());
  QTest::mouseClick(page.btnBack, Qt::LeftButton);
  QTest::mouseClick(page.btnNext, Qt::LeftButton);
  // A close the wizard refuses keeps the page; Cancel and Escape close it.
  QTest::mouseClick(page.btnCancel, Qt::LeftButton);
  EXPECT_TRUE(page.isVisible());
  keep = TWizardDlg::TCloseAction::Hide;
  QTest::keyClick(&page, Qt::Key_Escape);
  EXPECT_FALSE(page.isVisible());
  page.show();
  QTest::mouseClick(page.btnCancel, Qt::LeftButton);
  EXPECT_FALSE(page.isVisible());
  EXPECT_EQ(heard, QStringList({"back", "next", "close", "close", "close"}));

  page.HideBack();
  EXPECT_TRUE(page.btnBack->isHidden());
  TWizardDlg bare(nullptr, false);
  EXPECT_EQ(ErrorOf([&] { bare.HideBack(); }), "Can not find 'btnBack' in 'WizardDlg'");
}

// Every visible control of the work area lies inside it and apart from the
// others.
QStringList LayoutFaults(TWizardDlg& APage) {
  QStringList faults;
  QList<QWidget*> controls;
  for (QWidget* child : APage.pnlWork->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->isVisible()) controls.append(child);
  const QRect area = APage.pnlWork->rect();
  for (QWidget* control : controls) {
    if (!area.contains(control->geometry())) faults.append(control->objectName() + " leaves the page");
    if (control->width() < control->minimumSizeHint().width() && !qobject_cast<QAbstractScrollArea*>(control))
      faults.append(control->objectName() + " is cut off");
  }
  for (int i = 0; i < controls.size(); ++i)
    for (int j = i + 1; j < controls.size(); ++j)
      if (controls[i]->geometry().intersects(controls[j]->geometry()))
        faults.append(controls[i]->objectName() + " overlaps " + controls[j]->objectName());
  return faults;
}

// The controls Tab comes from and goes to around AWidget.
QWidget* TabBefore(QWidget* AWidget) {
  QWidget* previous = AWidget->previousInFocusChain();
  while (previous != AWidget && !(previous->focusPolicy() & Qt::TabFocus)) previous = previous->previousInFocusChain();
  return previous;
}
QWidget* TabAfter(QWidget* AWidget) {
  QWidget* next = AWidget->nextInFocusChain();
  while (next != AWidget && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
  return next;
}

TEST(WizardDlgTest, EveryPageFormFitsItsControlsAtThePageSize) {
  const struct {
    const char* Name;
    std::function<TWizardDlg*()> Make;
    QStringList Controls;
  } pages[] = {
      {"OpenTableDlg", [] { return new TOpenTableDlg; },
       {"lblSourceSchema", "cbbSourceSchema", "chkShowViews", "lblSourceTable", "cbbSourceTable", "grdData", "Label1"}},
      {"OpenQueryDlg", [] { return new TOpenQueryDlg; },
       {"lblQuery", "edtSql", "tbWrap", "btnGetFields", "grdData", "Label1"}},
      {"SetTableDlg", [] { return new TSetTableDlg; },
       {"lblDestSchema", "cbbDestSchema", "lbl3", "cbbDestTable", "btnNewTable", "btnRefreshTables", "lbl1",
        "cbbLoadType", "lbl4", "grdFields", "btnSelectAll", "btnSelectNone"}},
      {"PreviewSummaryDlg", [] { return new TPreviewSummaryDlg; },
       {"lbl1", "memSummary", "Label2", "grdPreview", "lbl2", "cbbConvertRows", "lblSkipRows", "edtSkipRows",
        "lblErrorsToAllow", "edtErrorsToAllow", "Label1", "edtLogFile"}},
      {"SimpleSummaryDlg", [] { return new TSimpleSummaryDlg; },
       {"lbl1", "memSummary", "lbl2", "cbbConvertRows", "lblErrorsToAllow", "edtErrorsToAllow", "Label1",
        "edtLogFile"}},
  };
  const QString folder = qEnvironmentVariable("TANDREL_SCREENSHOT_DIR");
  for (const auto& c : pages) {
    std::unique_ptr<TWizardDlg> page(c.Make());
    page->FillSteps(Captions(), 1);
    page->show();
    QApplication::processEvents();
    EXPECT_EQ(page->size(), QSize(624, 442)) << c.Name;
    for (const QString& name : c.Controls) {
      auto* control = page->findChild<QWidget*>(name);
      ASSERT_NE(control, nullptr) << c.Name << " lacks " << name.toStdString();
      EXPECT_TRUE(control->isVisible()) << c.Name << " hides " << name.toStdString();
    }
    EXPECT_EQ(LayoutFaults(*page), QStringList()) << c.Name;
    // Tab starts at the page's controls and reaches the buttons last.
    EXPECT_TRUE(page->pnlWork->isAncestorOf(TabAfter(page.get()))) << c.Name;
    EXPECT_TRUE(page->pnlWork->isAncestorOf(TabBefore(page->btnBack))) << c.Name;
    // Shown larger, the work area grows with the page.
    const int workWidth = page->pnlWork->width();
    page->resize(900, 640);
    QApplication::processEvents();
    EXPECT_GT(page->pnlWork->width(), workWidth) << c.Name;
    EXPECT_EQ(LayoutFaults(*page), QStringList()) << c.Name;
    if (!folder.isEmpty()) {
      page->resize(624, 442);
      QApplication::processEvents();
      QDir().mkpath(folder);
      page->grab().save(folder + "/" + c.Name + "-empty.png");
    }
  }
}

}  // namespace
