// The two-sided logon dialog by the keyboard and as a screen reader hears
// it: Tab goes down each tab's fields to its Connect and Help and then to
// the dialog's buttons, Return presses the button with the focus, the
// combo boxes are named by their labels, and a logon made in this run is in
// the recent list when the dialog opens again. TANDREL_SCREENSHOT_DIR, when
// set, receives a picture of each tab.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/dialogs/QuenlatLogonForm.h"
#include "dbaccess/mysql/MysqlLogonForm.h"
#include "dbaccess/sqlite/SqliteLogonForm.h"
#include "platform/widgets/DropDownComboBox.h"
#include "platform/widgets/FileNameEdit.h"
#include "platform/widgets/NumberEdit.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TabOrder.h"
#include "tests/wizard/WizardSides.h"

namespace {

using ModalTest::TModalDriver;
using ModalTest::TypeInto;

class QuenlatLogonFormTest : public WizardTest::SidesTest {
 protected:
  void SetUp() override {
    SidesTest::SetUp();
    if (!Sides) return;
    Dialog = std::make_unique<TQuenlatLogonForm>();
  }
  void TearDown() override {
    Dialog.reset();
    SidesTest::TearDown();
  }
  // The dialog shown on the tab of ASide (0 source, 1 target), active.
  bool ShowOn(int ASide) {
    Dialog->pgcDB->setCurrentIndex(ASide);
    Dialog->show();
    Dialog->activateWindow();
    return QTest::qWaitForWindowActive(Dialog.get());
  }
  TMysqlLogonForm& Mysql() const { return dynamic_cast<TMysqlLogonForm&>(*Dialog->TargetLogonForm); }
  TSqliteLogonForm& Sqlite() const { return dynamic_cast<TSqliteLogonForm&>(*Dialog->SourceLogonForm); }
  static QWidget* Child(QWidget* AForm, const char* AName) { return AForm->findChild<QWidget*>(AName); }

  std::unique_ptr<TQuenlatLogonForm> Dialog;
};

// The control a Tab stop belongs to: the edit inside a combo box or a file
// edit stands for it.
QWidget* ControlOf(QWidget* AStop) {
  if (!AStop) return nullptr;
  if (qobject_cast<QComboBox*>(AStop->parentWidget())) return AStop->parentWidget();
  return AStop;
}

TEST_F(QuenlatLogonFormTest, TabGoesDownEachTabsFieldsToConnectThenToTheDialogsButtons) {
  TMysqlLogonForm& mysql = Mysql();
  TSqliteLogonForm& sqlite = Sqlite();
  const struct {
    int Side;
    QList<QWidget*> Stops;
  } tabs[] = {
      {1,
       {Child(&mysql, "cbbRecentDatabases"), mysql.pgc1->tabBar(), mysql.edServer, mysql.edPort, mysql.edUsername,
        mysql.edPassword, mysql.chkSavePassword, mysql.cbbDatabase, mysql.chkUseUnicode, Child(&mysql, "btnConnect"),
        Child(&mysql, "btnHelp"), Dialog->btConnect, Dialog->btCancel, Dialog->btnHelp, Dialog->pgcDB->tabBar()}},
      {0,
       {Child(&sqlite, "cbbRecentDatabases"), sqlite.edtSqliteFile->Edit(), sqlite.edtSqliteFile->BrowseButton(),
        sqlite.edtPassword, sqlite.chkSavePassword, sqlite.chkUseUnicode, Child(&sqlite, "btnConnect"),
        Child(&sqlite, "btnHelp"), Dialog->btConnect, Dialog->btCancel, Dialog->btnHelp, Dialog->pgcDB->tabBar()}},
  };
  ASSERT_TRUE(ShowOn(1));
  for (const auto& tab : tabs) {
    SCOPED_TRACE(tab.Side);
    Dialog->pgcDB->setCurrentIndex(tab.Side);
    TestEnv::SaveScreenshotIfAsked(Dialog.get(), tab.Side ? "logon-dialog-target" : "logon-dialog-source");
    Dialog->pgcDB->tabBar()->setFocus();
    QList<QWidget*> stops;
    for (QWidget* stop : TabOrder::Stops(tab.Stops.size())) stops.append(ControlOf(stop));
    EXPECT_EQ(stops, tab.Stops) << TabOrder::Names(stops).join(' ').toStdString();
    // The way back is the same.
    Dialog->pgcDB->tabBar()->setFocus();
    QList<QWidget*> back;
    for (QWidget* stop : TabOrder::Stops(tab.Stops.size(), true)) back.append(ControlOf(stop));
    QList<QWidget*> expected(tab.Stops.rbegin() + 1, tab.Stops.rend());
    expected.append(tab.Stops.last());
    EXPECT_EQ(back, expected) << TabOrder::Names(back).join(' ').toStdString();
  }
}

// Return on a button presses it: Cancel cancels, Ok confirms; in a field it
// connects the side (MainFormTest: ReturnConnectsTheSide...).
TEST_F(QuenlatLogonFormTest, ReturnPressesTheButtonThatHasTheFocus) {
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "Cancel" : "Ok");
    int result = -1;
    TModalDriver driver;
    driver.On<TQuenlatLogonForm>([&](TQuenlatLogonForm& ADialog) {
      ADialog.pgcDB->tabBar()->setFocus();
      QPushButton* button = cancel ? ADialog.btCancel : ADialog.btConnect;
      for (int i = 0; i < 30 && QApplication::focusWidget() != button; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), button);
      QTest::keyClick(button, Qt::Key_Return);
      result = ADialog.result();
      if (ADialog.isVisible()) ADialog.reject();
    });
    Dialog->Execute();
    EXPECT_EQ(result, cancel ? QDialog::Rejected : QDialog::Accepted);
  }
}

// A screen reader hears each combo box by its label, its value as the
// value, and the text inside the editable Database box by the same label.
TEST_F(QuenlatLogonFormTest, TheComboBoxesAreHeardByTheirLabels) {
  TMysqlLogonForm& mysql = Mysql();
  mysql.LoadRecentDatabases();
  auto* recent = mysql.findChild<QComboBox*>("cbbRecentDatabases");
  recent->addItem("/home/someone/shop.db");
  recent->setCurrentIndex(recent->count() - 1);
  mysql.cbbDatabase->setEditText("shopdw");
  ASSERT_TRUE(ShowOn(1));
  QStringList heard;
  for (QComboBox* combo : {recent, static_cast<QComboBox*>(mysql.cbbDatabase)}) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(combo);
    heard.append(face->text(QAccessible::Name) + " = " + face->text(QAccessible::Value));
  }
  EXPECT_EQ(heard, QStringList({"Recent Databases = /home/someone/shop.db", "Database = shopdw"}));
  QAccessibleInterface* database = QAccessible::queryAccessibleInterface(mysql.cbbDatabase);
  ASSERT_EQ(database->childCount(), 2);
  QAccessibleInterface* inside = database->child(1);
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside->object(), mysql.cbbDatabase->lineEdit());
  EXPECT_EQ(inside->text(QAccessible::Name), "Database");
  EXPECT_EQ(inside->text(QAccessible::Value), "shopdw");
}

// A side logged on through the dialog is in its recent list at once, and
// when the dialog opens again.
TEST_F(QuenlatLogonFormTest, ALogonOfThisRunIsInTheRecentListAtOnce) {
  const TestEnv::MysqlServer server = *TestEnv::Mysql();
  TMysqlLogonForm& mysql = Mysql();
  auto* recent = mysql.findChild<QComboBox*>("cbbRecentDatabases");
  ASSERT_EQ(recent->count(), 0) << "nothing logged on through a form yet";
  ASSERT_TRUE(ShowOn(1));
  TypeInto(mysql.edServer, server.Host);
  TypeInto(mysql.edPort, QString::number(server.Port));
  TypeInto(mysql.edUsername, server.User);
  TypeInto(mysql.edPassword, server.Password);
  mysql.cbbDatabase->setEditText(Sides->Database.Name());
  QTest::keyClick(mysql.edPassword, Qt::Key_Return);
  ASSERT_TRUE(Sides->Target->GetConnection()->Connected());
  ASSERT_EQ(recent->count(), 1);
  EXPECT_EQ(recent->currentText(), Sides->TargetKey());
  EXPECT_EQ(mysql.edUsername->text(), server.User) << "the fields stay as typed";
  Dialog->hide();
  ASSERT_TRUE(ShowOn(1));
  EXPECT_EQ(recent->currentText(), Sides->TargetKey());
}

}  // namespace
