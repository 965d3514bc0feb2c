// Every form the wizards show, as the accessibility bus reports it: the
// pages of each conversion kind (the URL page included) and the dialogs
// they open (create table and its SQL message, Map Fields, Save Session,
// Create Batch File with the task list and the new-task wizard, the file
// viewer), and the logon forms of both sides. Each control a person can
// operate has a name of words; a combo box showing its value is heard by
// its label, not by that value.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWizard>
#include <functional>
#include <memory>
#include <vector>

#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/windows/CreateTableDlg.h"
#include "dbaccess/windows/DBLogonForm.h"
#include "dbaccess/windows/SqlMessageForm.h"
#include "platform/tasks/NewTaskWizard.h"
#include "platform/tasks/TaskListForm.h"
#include "platform/widgets/FileNameEdit.h"
#include "tests/support/AccessibleNames.h"
#include "tests/wizard/WizardDriver.h"
#include "tests/wizard/WizardSides.h"
#include "wizard/batch/LogonBatchFileCreateDlg.h"
#include "wizard/itemmap/MapFieldsDlg.h"
#include "wizard/pages/FileViewerForm.h"
#include "wizard/pages/OpenTableDlg.h"
#include "wizard/pages/SetTableDlg.h"
#include "wizard/pages/SummaryDlg.h"
#include "wizard/saving/SessionSaveDlg.h"
#include "wizard/wizards/ConvertWizard.h"
#include "wizard/wizards/WizardKinds.h"

namespace {

using AccessibleNames::UnnamedInputs;

class AccessibleNamesTest : public WizardTest::SidesTest {
 protected:
  // The unnamed controls of AForm, each as "<form>: <control>".
  void Walk(QWidget* AForm, const QString& AFormName) {
    ASSERT_NE(AForm, nullptr) << AFormName.toStdString();
    for (const QString& control : UnnamedInputs(AForm)) Unnamed.append(AFormName + ": " + control);
    ++Walked;
  }

  QStringList Unnamed;
  int Walked = 0;
};

TEST_F(AccessibleNamesTest, EveryControlOfEveryWizardFormHasAName) {
  std::vector<std::unique_ptr<TConvertWizard>> wizards;
  for (const QString& kind : {ConvertTypes::TableToTable, ConvertTypes::QueryToTable, ConvertTypes::TableSetToTable,
                              ConvertTypes::TableSetToTableSet})
    wizards.push_back(NewConvertWizard(kind));
  std::unique_ptr<TConvertTypeOptions> url = TConvertTypeOptions::FromConvertType(ConvertTypes::TableToTable);
  url->SourceStoreType = StoreTypes::Url;
  wizards.push_back(NewConvertWizard(std::move(url)));
  for (const auto& wizard : wizards)
    for (const auto& page : wizard->Pages)
      Walk(page.get(), wizard->ConvertTypeOptions->ConvertType + " " + page->metaObject()->className());

  TCreateTableDlg createTable;
  const std::unique_ptr<TTableCreator> creator = TDBObjectFactory::CreateTableCreator("Mysql");
  createTable.SetTableCreator(creator.get());
  createTable.SetDBDictionary(Sides->Target->GetDBDictionary());
  Walk(&createTable, "TCreateTableDlg");
  Walk(createTable.MessageForm, "TSqlMessageForm");
  TMapFieldsDlg mapFields;
  Walk(&mapFields, "TMapFieldsDlg");
  TSessionSaveDlg saveSession;
  Walk(&saveSession, "TSessionSaveDlg");
  TLogonBatchFileCreateDlg batchFile;
  Walk(&batchFile, "TLogonBatchFileCreateDlg");
  TTaskListForm taskList;
  Walk(&taskList, "TTaskListForm");
  TNewTaskWizard newTask;
  Walk(&newTask, "TNewTaskWizard");
  TFileViewerForm fileViewer;
  Walk(&fileViewer, "TFileViewerForm");
  for (const QString type : {"Sqlite", "Mysql"}) {
    const std::unique_ptr<TDBLogonForm> logon = TDBLogonForm::CreateLogonForm(type);
    Walk(logon.get(), type + " logon form");
  }

  EXPECT_GT(Walked, 25);
  EXPECT_TRUE(Unnamed.isEmpty()) << Unnamed.join("\n").toStdString();
}

// What a screen reader hears of each combo box of APage that shows a
// value: "<box>: <name> = <value>", its label's text as the name.
QStringList HeardComboBoxes(QWidget* APage) {
  QStringList heard;
  for (QComboBox* combo : APage->findChildren<QComboBox*>()) {
    if (!combo->isVisible() || combo->currentText().isEmpty()) continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(combo);
    heard.append(combo->objectName() + ": " + face->text(QAccessible::Name) + " = " + face->text(QAccessible::Value));
  }
  return heard;
}

// The Table To Table wizard with its choices made, as the reader hears the
// combo boxes of its pages.
TEST_F(AccessibleNamesTest, AComboBoxIsHeardByItsLabelWhileItShowsAValue) {
  Sides->ExecTarget("create table customers (id int primary key, name varchar(20))");
  std::unique_ptr<TConvertWizard> wizard = NewConvertWizard(ConvertTypes::TableToTable);
  QStringList heard;
  WizardTest::RunWizard(*wizard, [&] {
    auto* source = dynamic_cast<TOpenTableDlg*>(wizard->CurrentPage());
    ASSERT_NE(source, nullptr);
    source->cbbSourceTable->setCurrentIndex(source->cbbSourceTable->findText("Artist"));
    heard += HeardComboBoxes(source);
    WizardTest::Click(source->btnNext);
    auto& dest = dynamic_cast<TSetTableDlg&>(*wizard->DestPage);
    dest.cbbDestTable->setCurrentIndex(dest.cbbDestTable->findText("customers"));
    heard += HeardComboBoxes(&dest);
    WizardTest::Click(dest.btnNext);
    heard += HeardComboBoxes(wizard->SummaryPage);
    WizardTest::Click(wizard->SummaryPage->btnCancel);
  });
  const QString schema = Sides->Database.Name();
  EXPECT_EQ(heard, QStringList({"cbbSourceTable: Table = Artist", "cbbDestSchema: Schema = " + schema,
                                "cbbDestTable: Table = customers", "cbbLoadType: Load Type = Append",
                                "cbbConvertRows: Convert Rows = All"}));
}

// A label's file edit passes the focus to the edit inside it: that edit, and
// its browse button, carry the label's name.
TEST_F(AccessibleNamesTest, TheFocusOfAFileEditLandsOnAControlNamedLikeItsLabel) {
  TSessionSaveDlg saveSession;
  TLogonBatchFileCreateDlg batchFile;
  const std::vector<std::pair<QWidget*, QList<QLabel*>>> forms = {
      {&saveSession, {saveSession.lblSessionFile}},
      {&batchFile, {batchFile.lblSessionFile, batchFile.lblLogFile, batchFile.lblBatchFile}}};
  for (const auto& [form, labels] : forms) {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    for (QLabel* label : labels) {
      SCOPED_TRACE(label->text().toStdString());
      label->buddy()->setFocus();
      QWidget* focused = QApplication::focusWidget();
      ASSERT_NE(focused, nullptr);
      EXPECT_TRUE(qobject_cast<QLineEdit*>(focused)) << focused->metaObject()->className();
      EXPECT_EQ(AccessibleNames::NameOf(focused), label->text());
      auto* edit = qobject_cast<TFileNameEdit*>(label->buddy());
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(AccessibleNames::NameOf(edit->BrowseButton()), "Browse " + label->text());
    }
    form->hide();
  }
}

}  // namespace
