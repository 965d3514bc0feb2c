// The MDI tab strip: one tab per child paired by the window, kept in step
// when children open, close and are renamed, and the "System Error" box
// when a child cannot be made.

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

#include "app/mainwindow/MDIFormManager.h"
#include "app/mainwindow/MDIPager.h"
#include "app/mainwindow/MDIWindowMenu.h"
#include "app/mainwindow/TabRenameDlg.h"
#include "platform/runtime/Exception.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestEnv.h"

namespace {

class MDIPagerTest : public testing::Test {
 protected:
  void SetUp() override {
    auto* client = new QWidget(&Window);
    Strip = new QTabBar(client);
    Strip->setExpanding(false);
    Strip->hide();
    Area = new QMdiArea(client);
    auto* layout = new QVBoxLayout(client);
    layout->addWidget(Strip);
    layout->addWidget(Area, 1);
    Window.setCentralWidget(client);
    Window.resize(800, 600);
    Manager = std::make_unique<TMDIFormManager>(&Window, Area, Strip);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  }
  void TearDown() override {
    Manager->CloseAll();
    Manager.reset();
  }

  QWidget* Open(const QString& ACaption) {
    return Pager().AddForm([] { return new QLabel(QStringLiteral("child")); }, ACaption);
  }
  TMDIPager& Pager() { return Manager->Pager(); }
  QStringList Tabs() const {
    QStringList texts;
    for (int i = 0; i < Strip->count(); ++i) texts.append(Strip->tabText(i));
    return texts;
  }
  // The caption of the child in front.
  QString ActiveChild() const {
    return Area->activeSubWindow() ? Area->activeSubWindow()->widget()->windowTitle() : QString();
  }
  // A right-click on the tab, then the popup's item.
  void PopupOnTab(int AIndex, QAction* AItem) {
    const QPoint at = Strip->tabRect(AIndex).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, Strip->mapToGlobal(at));
    QApplication::sendEvent(Strip, &event);
    ASSERT_TRUE(Pager().PopupMenu->isVisible());
    AItem->trigger();
    Pager().PopupMenu->hide();
  }

  QMainWindow Window;
  QTabBar* Strip = nullptr;
  QMdiArea* Area = nullptr;
  std::unique_ptr<TMDIFormManager> Manager;
};

TEST_F(MDIPagerTest, TheStripShowsWithTheFirstChildAndHidesWithTheLast) {
  EXPECT_FALSE(Strip->isVisible());
  Open("One");
  EXPECT_TRUE(Strip->isVisible());
  EXPECT_EQ(Tabs(), QStringList{"One"});
  EXPECT_EQ(Area->subWindowList().size(), 1);
  EXPECT_TRUE(Area->subWindowList().first()->isMaximized());
  TestEnv::SaveScreenshotIfAsked(&Window, "mdi-pager");

  PopupOnTab(0, Pager().mnuClose);
  EXPECT_FALSE(Strip->isVisible());
  EXPECT_EQ(Manager->FormCount(), 0);
  Open("Two");
  EXPECT_TRUE(Strip->isVisible());
}

struct CloseCase {
  const char* Name;
  int Closed;
  QString Active;
  QStringList Left;
};

void PrintTo(const CloseCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class MDIPagerClose : public MDIPagerTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(MDIPagerClose, TheTabBeforeTheClosedOneComesToTheFront) {
  for (const char* caption : {"A", "B", "C"}) Open(caption);
  PopupOnTab(GetParam().Closed, Pager().mnuClose);
  EXPECT_EQ(Tabs(), GetParam().Left);
  EXPECT_EQ(Strip->tabText(Strip->currentIndex()), GetParam().Active);
  EXPECT_EQ(ActiveChild(), GetParam().Active);
}

INSTANTIATE_TEST_SUITE_P(Cases, MDIPagerClose,
                         testing::Values(CloseCase{"first", 0, "C", {"B", "C"}},
                                         CloseCase{"second", 1, "A", {"A", "C"}},
                                         CloseCase{"last", 2, "B", {"A", "B"}}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(MDIPagerTest, ChoosingATabBringsItsChildForwardAndBack) {
  for (const char* caption : {"Same", "Same"}) Open(caption);
  EXPECT_EQ(Tabs(), (QStringList{"Same", "Same"}));
  QTest::mouseClick(Strip, Qt::LeftButton, {}, Strip->tabRect(0).center());
  EXPECT_EQ(Area->activeSubWindow(), Pager().ChildOfTab(0));
  Area->setActiveSubWindow(Pager().ChildOfTab(1));
  EXPECT_EQ(Strip->currentIndex(), 1);
  // Pairing goes by window: closing the second keeps the first one's tab.
  QMdiSubWindow* first = Pager().ChildOfTab(0);
  Pager().ChildOfTab(1)->close();
  EXPECT_EQ(Pager().ChildOfTab(0), first);
  EXPECT_EQ(Strip->count(), 1);
}

struct RenameCase {
  const char* Name;
  QString Typed;
  bool Ok;
  QString Caption;
};

void PrintTo(const RenameCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class MDIPagerRename : public MDIPagerTest, public testing::WithParamInterface<RenameCase> {};

TEST_P(MDIPagerRename, RenameChangesTabAndWindowOnlyForANameThatIsNotBlank) {
  Open("Before");
  QWidget* child = Open("Query");
  ModalTest::TModalDriver driver;
  QString shownName;
  driver.On<TTabRenameDlg>([&](TTabRenameDlg& ADialog) {
    EXPECT_EQ(ADialog.windowTitle(), "Rename Tab Name");
    shownName = ADialog.lblCurrentName->text();
    ModalTest::TypeInto(ADialog.edtNewName, GetParam().Typed);
    QTest::mouseClick(GetParam().Ok ? ADialog.btnOK : ADialog.btnCancel, Qt::LeftButton);
  });
  PopupOnTab(1, Pager().mnuRename);
  EXPECT_EQ(shownName, "Query");
  EXPECT_EQ(Tabs(), (QStringList{"Before", GetParam().Caption}));
  EXPECT_EQ(child->windowTitle(), GetParam().Caption);
}

INSTANTIATE_TEST_SUITE_P(Cases, MDIPagerRename,
                         testing::Values(RenameCase{"new_name", "Artists", true, "Artists"},
                                         RenameCase{"blanks_kept_around", "  Artists ", true, "  Artists "},
                                         RenameCase{"only_blanks", "   ", true, "Query"},
                                         RenameCase{"cancelled", "Artists", false, "Query"}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// The new name starts as the current one, selected: what is typed replaces it.
TEST_F(MDIPagerTest, RenameOpensWithTheNameSelectedSoTypingReplacesIt) {
  Open("Source SQLite: Query");
  ModalTest::TModalDriver driver;
  QString selected;
  driver.On<TTabRenameDlg>([&](TTabRenameDlg& ADialog) {
    ADialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ADialog));
    selected = ADialog.edtNewName->selectedText();
    QTest::keyClicks(QApplication::focusWidget(), "Artists");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  PopupOnTab(0, Pager().mnuRename);
  EXPECT_EQ(selected, "Source SQLite: Query");
  EXPECT_EQ(Tabs(), QStringList{"Artists"});
}

TEST_F(MDIPagerTest, AClickBesideTheTabsActsOnNoTab) {
  Open("Only");
  const QPoint beside(Strip->width() - 2, Strip->height() / 2);
  ASSERT_LT(Strip->tabAt(beside), 0);
  QContextMenuEvent event(QContextMenuEvent::Mouse, beside, Strip->mapToGlobal(beside));
  QApplication::sendEvent(Strip, &event);
  Pager().mnuClose->trigger();
  Pager().PopupMenu->hide();
  EXPECT_EQ(Tabs(), QStringList{"Only"});
}

TEST_F(MDIPagerTest, AChildThatCannotBeMadeShowsTheSystemErrorBox) {
  ModalTest::TModalDriver driver;
  QString title;
  driver.On<QMessageBox>([&](QMessageBox& ABox) {
    title = ABox.windowTitle();
    driver.Boxes.append(ABox.text());
    ABox.accept();
  });
  QWidget* child = Pager().AddForm([]() -> QWidget* { throw Exception("no window"); }, "Broken");
  EXPECT_EQ(child, nullptr);
  EXPECT_EQ(title, "System Error");
  ASSERT_EQ(driver.Boxes.size(), 1);
  EXPECT_TRUE(driver.Boxes[0].startsWith("Form create error, please send mail to ")) << driver.Boxes[0].toStdString();
  EXPECT_TRUE(driver.Boxes[0].endsWith("!"));
  EXPECT_FALSE(Strip->isVisible());
  EXPECT_EQ(Area->subWindowList().size(), 0);
}

TEST_F(MDIPagerTest, CloseAllClosesEveryChildAndDoesNothingWithoutOne) {
  Manager->CloseAll();
  for (const char* caption : {"A", "B", "C"}) Open(caption);
  Manager->CloseAll();
  EXPECT_EQ(Strip->count(), 0);
  EXPECT_FALSE(Strip->isVisible());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Area->subWindowList().isEmpty());
}

TEST_F(MDIPagerTest, TheWindowMenuListsTheChildrenTilesAndMinimizes) {
  QMenu menu;
  TMDIWindowMenu windowMenu(&menu, Area);
  for (const char* caption : {"A", "B&C"}) Open(caption);
  emit menu.aboutToShow();
  QStringList listed;
  QAction* first = nullptr;
  for (QAction* item : menu.actions())
    if (item->isCheckable()) {
      listed.append(item->text() + (item->isChecked() ? "*" : ""));
      if (!first) first = item;
    }
  EXPECT_EQ(listed, (QStringList{"&1 A", "&2 B&&C*"}));
  first->trigger();
  EXPECT_EQ(ActiveChild(), "A");
  EXPECT_EQ(Strip->currentIndex(), 0);

  windowMenu.actTileVertically->trigger();
  const QList<QMdiSubWindow*> children = Area->subWindowList(QMdiArea::CreationOrder);
  EXPECT_EQ(children[0]->geometry().top(), children[1]->geometry().top());
  EXPECT_LT(children[0]->geometry().right(), children[1]->geometry().left());
  windowMenu.actTileHorizontally->trigger();
  EXPECT_EQ(children[0]->geometry().left(), children[1]->geometry().left());
  EXPECT_LT(children[0]->geometry().bottom(), children[1]->geometry().top());
  windowMenu.actMinimizeAll->trigger();
  EXPECT_TRUE(children[0]->isMinimized() && children[1]->isMinimized());
  windowMenu.actClose->trigger();
  EXPECT_EQ(Strip->count(), 1);
}

}  // namespace
