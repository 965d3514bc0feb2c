// The link label: what a click opens through the desktop services (caught
// here instead of starting programs), the failure texts, the visited colour,
// a form's own click, and the focus it shows when Tab gives it the focus.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include "app/dialogs/HyperLink.h"
#include "platform/widgets/ControlEvents.h"
#include "tests/support/TestEnv.h"

namespace {

const char* const Schemes[] = {"file", "http", "https", "mailto"};

// Records the addresses the desktop would open.
class TOpenedUrls : public QObject {
  Q_OBJECT

 public:
  TOpenedUrls() {
    for (const char* scheme : Schemes) QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~TOpenedUrls() override {
    for (const char* scheme : Schemes) QDesktopServices::unsetUrlHandler(scheme);
  }

  QList<QUrl> Urls;

 public slots:
  void Open(const QUrl& AUrl) { Urls.append(AUrl); }
};

class HyperLinkTest : public testing::Test {
 protected:
  HyperLinkTest() : Link(new THyperLink(&Form)) {
    Link->setText("Link");
    Link->ShowMessage = [this](const QString& AText) { Messages.append(AText); };
    Form.show();
  }
  void Click() { QTest::mouseClick(Link, Qt::LeftButton); }
  QColor Colour() const { return Link->palette().color(QPalette::WindowText); }

  TOpenedUrls Opened;
  QWidget Form;
  THyperLink* Link;
  QStringList Messages;
};

}  // namespace

TEST_F(HyperLinkTest, AnEmptyTargetDoesNothing) {
  Click();
  EXPECT_TRUE(Opened.Urls.isEmpty());
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(Colour(), THyperLink::LinkColor);
  EXPECT_TRUE(Link->font().underline());
  EXPECT_EQ(Link->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(HyperLinkTest, AClickOpensTheTargetAndTurnsTheLinkPurple) {
  const QString file = TestEnv::WriteFile(TestEnv::NewTempDir() + "/read me.txt", "x");
  const struct {
    QString Target;
    QUrl Opens;
  } cases[] = {
      {"https://example.com/tandrel", QUrl("https://example.com/tandrel")},
      {"mailto:support@example.com", QUrl("mailto:support@example.com")},
      {file, QUrl::fromLocalFile(file)},
  };
  for (const auto& c : cases) {
    Opened.Urls.clear();
    Link->URL = c.Target;
    Link->setPalette(QPalette());
    Click();
    EXPECT_EQ(Opened.Urls, QList<QUrl>{c.Opens}) << c.Target.toStdString();
    EXPECT_EQ(Colour(), THyperLink::VisitedColor);
  }
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("; ").toStdString();
  Opened.Urls.clear();
  Form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
  Link->setFocus(Qt::OtherFocusReason);  // as a window gives its first focus
  QTest::keyClick(Link, Qt::Key_Space);
  EXPECT_TRUE(Opened.Urls.isEmpty()) << "not before the user moved to it";
  Link->clearFocus();
  Link->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Link, Qt::Key_Space);
  EXPECT_EQ(Opened.Urls.size(), 1) << "the keyboard opens the link too";
}

TEST_F(HyperLinkTest, AMissingTargetShowsTheShellsFailureAndStillTurnsPurple) {
  const QString folder = TestEnv::NewTempDir();
  const struct {
    QString Target;
    QString Message;
  } cases[] = {
      {folder + "/missing.txt", "The specified file was not found."},
      {folder + "/no folder/missing.txt", "The specified path was not found."},
  };
  for (const auto& c : cases) {
    Messages.clear();
    Link->URL = c.Target;
    Click();
    EXPECT_EQ(Messages, QStringList{c.Message}) << c.Target.toStdString();
    EXPECT_TRUE(Opened.Urls.isEmpty());
    EXPECT_EQ(Colour(), THyperLink::VisitedColor);
  }
  EXPECT_EQ(THyperLink::OpenErrorText(4), "Unknownrror in ShellExecte.");
  EXPECT_EQ(THyperLink::OpenErrorText(33), "");
}

TEST_F(HyperLinkTest, AFormsOwnClickReplacesTheLinksOwn) {
  int clicks = 0;
  Link->URL = "https://example.com";
  SetControlEvent(Link, "OnClick", [&](QObject* ASender) {
    EXPECT_EQ(ASender, Link);
    ++clicks;
  });
  Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Opened.Urls.isEmpty());
  EXPECT_GT(Link->Open("https://example.com/x"), 32);
  EXPECT_EQ(Opened.Urls, QList<QUrl>{QUrl("https://example.com/x")});
}

// Tab gives the link the focus, which its picture shows (a frame around it,
// as the style draws a focus), and takes it away again.
TEST_F(HyperLinkTest, TheLinkShowsTheFocusWhileItHasIt) {
  auto* before = new QLineEdit(&Form);
  before->move(0, 40);
  before->show();
  Form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
  before->setFocus();
  const QImage unfocused = Link->grab().toImage();
  for (int i = 0; i < 5 && !Link->hasFocus(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_TRUE(Link->hasFocus());
  const QImage focused = Link->grab().toImage();
  EXPECT_NE(focused, unfocused);
  // The frame lies at the link's edge, clear of its text.
  int changedAtEdge = 0;
  for (int x = 0; x < focused.width(); ++x) changedAtEdge += focused.pixel(x, 0) != unfocused.pixel(x, 0);
  EXPECT_GT(changedAtEdge, focused.width() / 2);
  QTest::keyClick(Link, Qt::Key_Tab);
  ASSERT_FALSE(Link->hasFocus());
  EXPECT_EQ(Link->grab().toImage(), unfocused);
}

#include "HyperLinkTest.moc"
