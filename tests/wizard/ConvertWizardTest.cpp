// The one-to-one wizards as a user meets them: opened for a conversion kind,
// driven page by page through their controls in the wizard's modal loop,
// against a copy of the chinook SQLite database and a private MariaDB
// database.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/support/QtPrinters.h"
#include "tests/wizard/OneToOnePages.h"
#include "tests/wizard/WizardSides.h"
#include "wizard/1To1Wizard.h"
#include "wizard/OpenTableDlg.h"
#include "wizard/SetTableDlg.h"
#include "wizard/WizardKinds.h"

namespace {

using WizardTest::RecordMessages;

void Click(QPushButton* AButton) {
  ASSERT_TRUE(AButton->isVisible() && AButton->isEnabled()) << AButton->objectName().toStdString();
  QTest::mouseClick(AButton, Qt::LeftButton);
}

QStringList Steps(const TWizardDlg& APage) {
  QStringList steps;
  for (int i = 0; i < APage.wimg1->count(); ++i) steps.append(APage.wimg1->item(i)->text());
  return steps;
}

class ConvertWizardTest : public WizardTest::SidesTest {
 protected:
  // Runs AScript from inside the wizard's modal loop; whatever it leaves
  // open is closed, so a failing script never hangs the test.
  static int Run(TConvertWizard& AWizard, const std::function<void()>& AScript,
                 const std::function<int()>& AStart = {}) {
    QTimer::singleShot(0, [&AWizard, AScript] {
      AScript();
      if (AWizard.IsRunning()) {
        ADD_FAILURE() << "the wizard was left open";
        if (TWizardDlg* page = AWizard.CurrentPage()) page->close();
      }
    });
    return AStart ? AStart() : AWizard.Execute();
  }
};

TEST_F(ConvertWizardTest, OpensItsFirstPageAndCancelOnAnyPageClosesThemAll) {
  auto wizard = NewConvertWizard("TableToTable");
  QStringList messages;
  RecordMessages(*wizard, messages);
  auto& oneToOne = dynamic_cast<T1To1Wizard&>(*wizard);
  Run(*wizard, [&] {
    ASSERT_EQ(wizard->CurrentPage(), oneToOne.SourcePage);
    EXPECT_EQ(QApplication::activeModalWidget(), oneToOne.SourcePage);
    EXPECT_TRUE(oneToOne.SourcePage->btnBack->isHidden());
    auto& source = dynamic_cast<TOpenTableDlg&>(*oneToOne.SourcePage);
    source.cbbSourceTable->setCurrentIndex(source.cbbSourceTable->findText("Artist"));
    Click(source.btnNext);
    ASSERT_EQ(wizard->CurrentPage(), wizard->DestPage);
    EXPECT_FALSE(oneToOne.SourcePage->isVisible());
    Click(wizard->DestPage->btnCancel);
    EXPECT_EQ(wizard->CurrentPage(), nullptr);
  });
  EXPECT_FALSE(wizard->IsRunning());
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  QStringList captions;
  for (const auto& page : wizard->Pages) captions.append(page->windowTitle());
  EXPECT_EQ(captions, QStringList({"Source", "Target", "Summary", "Convert"}));
  EXPECT_EQ(Steps(*wizard->Pages.back()), QStringList({"Source", "Target", "Summary", "Convert"}));
}

}  // namespace
