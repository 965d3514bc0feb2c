// The frame of the wizard's page forms: the step list, the buttons and what
// they tell the wizard, Return and Escape as any desktop dialog has them,
// and each one-to-one page form's controls laid out at the pages' size
// without overlapping or leaving the page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QLineEdit>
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
#include "wizard/pages/OutputDlg.h"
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

// A page with one field in its work area, as the pages' forms have.
class TFieldPage : public TWizardDlg {
 public:
  TFieldPage() {
    Field = new QLineEdit(pnlWork);
    Field->setObjectName("edtField");
    WorkLayout()->addWidget(Field, 0, 0);
    OrderTabs();
  }
  QLineEdit* Field;
};

// Tab from the focus until AWidget has it, as a person reaches it.
void TabTo(QWidget* AWidget) {
  for (int i = 0; i < 20 && QApplication::focusWidget() != AWidget; ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), AWidget) << AWidget->objectName().toStdString();
}

// Return presses the button that has the focus; from a field it presses the
// default button (Next).
TEST(WizardDlgTest, ReturnPressesTheFocusedButtonAndNextFromAField) {
  TFieldPage page;
  QStringList heard;
  page.OnBack = [&](QObject*) { heard.append("back"); };
  page.OnNext = [&](QObject*) { heard.append("next"); };
  page.OnClose = [&](QObject*, TWizardDlg::TCloseAction& AAction) {
    heard.append("close");
    AAction = TWizardDlg::TCloseAction::None;
  };
  page.show();
  page.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  const struct {
    QWidget* Focus;
    QString Heard;
  } cases[] = {{page.btnCancel, "close"}, {page.btnBack, "back"}, {page.btnNext, "next"}, {page.Field, "next"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Focus->objectName().toStdString());
    page.Field->setFocus();
    TabTo(c.Focus);
    heard.clear();
    QTest::keyClick(c.Focus, Qt::Key_Return);
    EXPECT_EQ(heard, QStringList{c.Heard});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(heard, QStringList({c.Heard, c.Heard})) << "Enter of the keypad";
  }
  EXPECT_TRUE(page.btnNext->isDefault()) << "Next is the default again once the focus left the buttons";
}

// On the convert page Return on Close closes, and Escape and the close box
// ask as Close does; during a run neither closes the page.
TEST(WizardDlgTest, TheConvertPageClosesByKeysAsItsCloseButtonDoes) {
  TOutputDlg page(nullptr);
  int asked = 0;
  bool allow = false;
  page.OnCanClose = [&](QObject*, bool& ACanClose) {
    ++asked;
    ACanClose = allow;
  };
  int closed = 0;
  page.OnClose = [&](QObject*, TWizardDlg::TCloseAction&) { ++closed; };
  const auto show = [&page] {
    page.show();
    page.activateWindow();
    return QTest::qWaitForWindowActive(&page);
  };
  ASSERT_TRUE(show());
  page.btnBack->setFocus();
  TabTo(page.btnClose);
  QTest::keyClick(page.btnClose, Qt::Key_Return);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(page.isVisible()) << "the check said no";
  QTest::keyClick(page.btnClose, Qt::Key_Escape);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(page.isVisible());
  // The close box: a close event from the window system (sendEvent would
  // make it the program's own).
  QCloseEvent closeBox;
  QSpontaneKeyEvent::setSpontaneous(&closeBox);
  static_cast<QObject&>(page).event(&closeBox);
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(closeBox.isAccepted());
  EXPECT_TRUE(page.isVisible());

  allow = true;
  QTest::keyClick(page.btnClose, Qt::Key_Escape);
  EXPECT_EQ(asked, 4);
  EXPECT_FALSE(page.isVisible());
  EXPECT_EQ(closed, 1);

  ASSERT_TRUE(show());
  page.btnClose->setFocus();
  QTest::keyClick(page.btnClose, Qt::Key_Return);
  EXPECT_EQ(asked, 5);
  EXPECT_FALSE(page.isVisible());

  ASSERT_TRUE(show());
  page.BeginRun();
  page.btnStop->setFocus();
  QTest::keyClick(page.btnStop, Qt::Key_Escape);
  EXPECT_EQ(asked, 5) << "Close is off during the run";
  EXPECT_TRUE(page.isVisible());
  page.EndRun();
  allow = false;
  page.close();
  EXPECT_EQ(asked, 5) << "a close by the program (the wizard closing its pages) asks nothing";
  EXPECT_FALSE(page.isVisible());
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
