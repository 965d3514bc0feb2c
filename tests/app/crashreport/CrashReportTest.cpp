// The crash report: the dialog's heading and advice, the report it posts to
// the local maker's site, what becomes of the debug log, the site's answer
// in the browser window, and the report on the GUI road.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "app/crashreport/CaptureScreen.h"
#include "app/crashreport/ExceptionReportDlg.h"
#include "app/crashreport/HtmlReader.h"
#include "app/crashreport/OfficeVersionSolution.h"
#include "app/crashreport/WebBrowserForm.h"
#include "app/dialogs/HyperLink.h"
#include "app/logs/DebugHelper.h"
#include "app/logs/ExceptionStat.h"
#include "app/startup/GUIApplication.h"
#include "app/startup/Tandrel.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/RunContext.h"
#include "foundation/WebUtil.h"
#include "platform/runtime/Exception.h"
#include "tests/app/AppClasses.h"
#include "tests/app/ModalDialogs.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/SiteFailures.h"
#include "tests/support/TestEnv.h"

namespace {

using TFormPart = THttpTestServer::TFormPart;

class CrashReport : public testing::Test {
 protected:
  void SetUp() override { TDebugHelper::Initialize(); }
  void TearDown() override { TDebugHelper::Finalize(); }

  // A dialog for AMessage as ShowExceptionReport prepares it, shown
  // without its modal loop; failure messages are kept in Messages.
  std::unique_ptr<TExceptionReportDlg> NewReport(const QString& AMessage, const QString& AScreenshot = {}) {
    auto dialog = std::make_unique<TExceptionReportDlg>();
    dialog->ShowMessage = [this](const QString& AText) { Messages.append(AText); };
    dialog->ErrorMessage = AMessage;
    dialog->LoadScreenshot(AScreenshot);
    dialog->PrepareReport();
    dialog->show();
    return dialog;
  }
  // Presses "Send Report" and waits until the dialog closed itself.
  static void Send(TExceptionReportDlg& ADialog) {
    QTest::mouseClick(ADialog.OKBtn, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ADialog.isVisible(); }, 5000));
  }
  static const TFormPart* PartNamed(const QList<TFormPart>& AParts, const QByteArray& AName) {
    for (const TFormPart& part : AParts)
      if (part.Name() == AName) return &part;
    return nullptr;
  }
  static QByteArrayList NamesOf(const QList<TFormPart>& AParts) {
    QByteArrayList names;
    for (const TFormPart& part : AParts) names.append(part.Name());
    return names;
  }

  QStringList Messages;
};

}  // namespace

TEST_F(CrashReport, HeadingTellsTheKindOfFailureWhileTheFieldKeepsTheMessage) {
  const struct {
    const char* Name;
    QString Message;
    QString Heading;
  } cases[] = {
      {"access violation", "Access violation at address 0041A2 in module 'Tandrel'. Read of address 0000",
       "Memory Error"},
      {"database failure", "UniDAC: Lost connection to MySQL server during query", "Database Error"},
      {"assertion", "Assertion failure (ConvertItem.cpp, line 42)", "Assertion failure"},
      {"anything else", "Table 'x' doesn't exist", "Table 'x' doesn't exist"},
  };
  for (const auto& c : cases) {
    auto dialog = NewReport(c.Message);
    EXPECT_EQ(dialog->lblMessage->text(), c.Heading) << c.Name;
    EXPECT_EQ(dialog->Fields.Values("msg"), c.Message) << c.Name;
    EXPECT_TRUE(dialog->Fields.Values("info").startsWith("Exception: " + c.Message + "\r\n\r\nSystem Info: "))
        << c.Name;
  }
}

// The lines that tell what went wrong are the last ones: the log opens at them.
TEST_F(CrashReport, TheLogOpensScrolledToItsEnd) {
  for (int i = 1; i <= 300; ++i) TLog::Global().Info("line " + QString::number(i));
  TLog::Global().Error("the failure itself");
  auto dialog = NewReport("Table 'x' doesn't exist");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  QScrollBar* bar = dialog->memLog->verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  const QRect lastLine = dialog->memLog->cursorRect();
  EXPECT_TRUE(dialog->memLog->viewport()->rect().contains(lastLine)) << "the last line is in view";
}

// Raised just after a modal dialog closed, when no window is active yet: the
// report still carries a picture, of the main window.
TEST_F(CrashReport, WithoutAnActiveWindowTheMainWindowIsPictured) {
  QMainWindow window;
  window.setCentralWidget(new QLabel("The main window"));
  window.resize(400, 300);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  QFile::remove(ScreenshotFileName());
  bool included = false;
  WhenModal<TExceptionReportDlg>([&](TExceptionReportDlg& AReport) {
    included = AReport.chkScreenshot->isChecked() && AReport.imgScreenshot->isVisible();
    AReport.close();
  });
  ShowExceptionReport("Table 'x' doesn't exist");
  EXPECT_TRUE(included);
  EXPECT_EQ(ScreenshotPath(), ScreenshotFileName());
  EXPECT_EQ(QImage(ScreenshotFileName()).size(), window.size());
}

TEST_F(CrashReport, AccessErrorsGetAdviceAndAKeyword) {
  const struct {
    const char* Name;
    QString Message;
    QString Advice;  // empty: no rule applies
    QString Keyword;
  } cases[] = {
      {"Office 2007 file without Access", "Cannot open /data/sales.accdb",
       "If you can not open Office 2007 and above file (*.accdb, *.xlsx), please download and install Microsoft "
       "Access Database Engine.",
       "office_engine"},
      {"older Access file without Access", "Cannot open /data/sales.mdb", "Please reinstall Tandrel x86 version. ",
       "arch"},
      {"ODBC alias", "Cannot create ODBC alias sales", "Please reinstall Tandrel x86 version. ", "arch"},
      {"no Access file", "Cannot open /data/sales.sqlite", "", ""},
  };
  for (const auto& c : cases) {
    TOfficeVersionSolution solution;
    EXPECT_EQ(solution.Solve(c.Message), !c.Advice.isEmpty()) << c.Name;
    EXPECT_EQ(solution.Advice, c.Advice) << c.Name;
    EXPECT_EQ(solution.Keyword, c.Keyword) << c.Name;
  }
  THttpTestServer server;
  server.UseAsMakerSite();
  auto dialog = NewReport("Cannot open /data/sales.accdb");
  EXPECT_EQ(dialog->lblNotify->text(), cases[0].Advice);
  EXPECT_EQ(dialog->Fields.Values("keyword"), "office_engine");
}

TEST_F(CrashReport, SendReportPostsTheFieldsInOrderWithTheScreenshotAndEmptiesTheLog) {
  THttpTestServer server;
  server.UseAsMakerSite();
  TLog::Global().Info("row 7 failed: ü€");
  QLabel window("The window that was active");
  window.setAlignment(Qt::AlignCenter);
  window.setStyleSheet("background: white; border: 4px solid navy;");
  window.resize(320, 200);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 5000));
  CaptureActiveForm();
  const QString shot = TestEnv::Home() + "/.config/Tandrel/screenshot.jpg";
  ASSERT_EQ(ScreenshotPath(), shot);
  const QString message = "Access violation at address 00000000: Zürich ☃";
  auto dialog = NewReport(message, ScreenshotPath());
  EXPECT_TRUE(dialog->chkScreenshot->isChecked());
  EXPECT_TRUE(dialog->memLog->toPlainText().contains("row 7 failed: ü€"));
  TestEnv::SaveScreenshotIfAsked(dialog.get(), "ExceptionReportDlg");
  Send(*dialog);

  ASSERT_EQ(server.Requests.size(), 1);
  const auto& request = server.Requests[0];
  EXPECT_EQ(request.Method, "POST");
  EXPECT_EQ(request.Path(), "/report_exception.php");
  const QList<TFormPart> parts = THttpTestServer::ParseForm(request);
  EXPECT_EQ(NamesOf(parts), QByteArrayList({"app_name", "os_version", "app_version", "access_version",
                                            "excel_version", "info", "msg", "screenshot", "log"}));
  for (const TFormPart& part : parts) {
    if (part.Name() == "screenshot") continue;
    EXPECT_EQ(part.Headers.value("content-type"), "text/plain; charset=UTF-8") << part.Name().constData();
    EXPECT_EQ(part.Headers.value("content-transfer-encoding"), "8bit") << part.Name().constData();
  }
  EXPECT_EQ(PartNamed(parts, "app_name")->Body, "Tandrel");
  EXPECT_EQ(PartNamed(parts, "msg")->Body, message.toUtf8());
  EXPECT_TRUE(PartNamed(parts, "log")->Body.contains(QString("row 7 failed: ü€").toUtf8()));
  const TFormPart* screenshot = PartNamed(parts, "screenshot");
  EXPECT_EQ(screenshot->Headers.value("content-type"), "mime/jpeg");
  EXPECT_TRUE(screenshot->Headers.value("content-disposition").contains("filename=\"screenshot.jpg\""));
  EXPECT_EQ(screenshot->Body, TestEnv::ReadFile(shot));
  EXPECT_TRUE(screenshot->Body.startsWith("\xFF\xD8")) << "a JPEG";

  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("; ").toStdString();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(TDebugHelper::GetLog().contains("row 7 failed")) << "the sent log leaves memory";
}

TEST_F(CrashReport, WithoutIncludeLogNoLogIsSentAndTheLogStays) {
  THttpTestServer server;
  server.UseAsMakerSite();
  TLog::Global().Info("kept line");
  auto dialog = NewReport("Table 'x' doesn't exist");
  EXPECT_FALSE(dialog->chkScreenshot->isChecked()) << "no active window, no screenshot";
  QTest::mouseClick(dialog->chkLog, Qt::LeftButton, {}, QPoint(6, dialog->chkLog->height() / 2));
  EXPECT_FALSE(dialog->memLog->isVisible());
  Send(*dialog);
  ASSERT_EQ(server.Requests.size(), 1);
  const QByteArrayList names = NamesOf(THttpTestServer::ParseForm(server.Requests[0]));
  EXPECT_FALSE(names.contains("log"));
  EXPECT_FALSE(names.contains("screenshot"));
  EXPECT_TRUE(TDebugHelper::GetLog().contains("kept line"));
}

// A failed post, also one whose answer is longer than a site's answer can
// be, leaves the answer empty: no error page shows as the site's answer.
TEST_F(CrashReport, AFailedPostKeepsTheLogAndSaysTheReportWasNotSent) {
  const struct {
    const char* Name;
    bool Down;
    int Status;
    QByteArray Body;
    QString Says;
  } cases[] = {
      {"site down", true, 500, "", "Connection refused"},
      {"site fails", false, 500, "<h1>Internal Server Error</h1>", "The server answered with status 500"},
      {"an answer too long", false, 200, QByteArray(MaxAnswerBytes + 1, 'x'), "The answer is longer than 1 MiB."},
  };
  for (const auto& c : cases) {
    Messages.clear();
    THttpTestServer server;
    server.Status = c.Status;
    server.Body = c.Body;
    c.Down ? THttpTestServer::SetMakerSite(THttpTestServer::DownBaseUrl()) : server.UseAsMakerSite();
    TLog::Global().Info("line to keep");
    auto dialog = NewReport("Table 'x' doesn't exist");
    Send(*dialog);
    ASSERT_EQ(Messages.size(), 1) << c.Name;
    EXPECT_TRUE(Messages[0].startsWith("The report was not sent: ")) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].contains(c.Says)) << Messages[0].toStdString();
    EXPECT_EQ(dialog->Answer, "") << c.Name;
    EXPECT_TRUE(TDebugHelper::GetLog().contains("line to keep")) << c.Name;
  }
}

// Every way the site fails a report says why once the report is given up,
// within the waits of the site's requests (shortened here), never as
// "Operation canceled"; the log stays.
TEST_F(CrashReport, AFailedPostSaysWhyWithinItsWaits) {
  const SiteFailures::TShortWaits waits;
  THttpTestServer elsewhere;
  for (const auto& c : SiteFailures::Cases(elsewhere)) {
    Messages.clear();
    THttpTestServer server;
    c.Set(server);
    server.UseAsMakerSite();
    TLog::Global().Info("line to keep");
    auto dialog = NewReport("Table 'x' doesn't exist");
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 10000)) << c.Name;
    EXPECT_LT(clock.elapsed(), 5000) << c.Name;
    EXPECT_EQ(Messages, QStringList{"The report was not sent: " + c.Reason}) << c.Name;
    EXPECT_TRUE(dialog->Answer.isEmpty()) << c.Name;
    EXPECT_EQ(server.Requests.size(), 1) << c.Name;
    EXPECT_TRUE(TDebugHelper::GetLog().contains("line to keep")) << c.Name;
  }
  EXPECT_TRUE(elsewhere.Requests.isEmpty());
}

TEST_F(CrashReport, WithoutASiteTheDialogSaysReportingIsOff) {
  auto dialog = NewReport("Table 'x' doesn't exist");
  TestEnv::SaveScreenshotIfAsked(dialog.get(), "ExceptionReportDlgOff");
  EXPECT_FALSE(dialog->OKBtn->isEnabled());
  EXPECT_TRUE(dialog->lblNotify->text().startsWith("Reporting is off: no web address is set ([Web] BaseUrl in "))
      << dialog->lblNotify->text().toStdString();
  EXPECT_TRUE(dialog->lblNotify->text().endsWith("/.config/Tandrel/config.ini)."));
  QTest::mouseClick(dialog->lblNotify, Qt::LeftButton);
  EXPECT_TRUE(dialog->isVisible()) << "the note sends nothing";
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(CrashReport, TheSitesAnswerOpensTheBrowserWindow) {
  const struct {
    const char* Name;
    QString Message;
    QByteArray Answer;
    bool Opens;
    bool Maximized;
    QString Shows;
  } cases[] = {
      {"an answer", "Table 'x' doesn't exist",
       "<h3>Known problem</h3><p>Check the <b>table</b> name.</p><script>alert(1)</script>", true, false,
       "Check the table name."},
      {"the answer to a known solution", "Cannot open /data/sales.accdb", "<html><body>Install the engine</body>",
       true, true, "Install the engine"},
      {"an empty answer", "Table 'x' doesn't exist", "", false, false, ""},
  };
  for (const auto& c : cases) {
    THttpTestServer server;
    server.UseAsMakerSite();
    server.Body = c.Answer;
    bool opened = false, maximized = false;
    QString shown;
    WhenModal<TExceptionReportDlg>([&](TExceptionReportDlg& AReport) {
      if (c.Opens)
        WhenModal<TWebBrowserForm>([&](TWebBrowserForm& ABrowser) {
          opened = true;
          maximized = ABrowser.isMaximized();
          shown = ABrowser.WebBrowser->toPlainText();
          if (!c.Maximized) TestEnv::SaveScreenshotIfAsked(&ABrowser, "WebBrowserForm");
          ABrowser.close();
        });
      QTest::mouseClick(AReport.OKBtn, Qt::LeftButton);
    });
    ShowExceptionReport(c.Message);
    EXPECT_EQ(server.Requests.size(), 1) << c.Name;
    EXPECT_EQ(opened, c.Opens) << c.Name;
    EXPECT_EQ(maximized, c.Maximized) << c.Name;
    EXPECT_TRUE(shown.contains(c.Shows)) << shown.toStdString();
    EXPECT_FALSE(shown.contains("alert")) << "a script is neither run nor shown";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.Name;
  }
}

namespace {

QString Repeated(const QString& AText, int ACount) {
  QString text;
  text.reserve(AText.size() * ACount);
  for (int i = 0; i < ACount; ++i) text += AText;
  return text;
}

// Opens of the files in a folder, seen through inotify.
class TFileOpens {
 public:
  explicit TFileOpens(const QString& AFolder) : FFd(inotify_init1(IN_NONBLOCK)) {
    inotify_add_watch(FFd, QFile::encodeName(AFolder).constData(), IN_OPEN | IN_ACCESS);
  }
  ~TFileOpens() { close(FFd); }
  TFileOpens(const TFileOpens&) = delete;
  TFileOpens& operator=(const TFileOpens&) = delete;
  QStringList Names() const {
    QStringList names;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = read(FFd, buffer, sizeof(buffer))) > 0;)
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        names << QString::fromUtf8(event->len ? event->name : "?");
        at += sizeof(inotify_event) + event->len;
      }
    return names;
  }

 private:
  int FFd;
};

// Whether anything opened the pipe for reading while it lived: a reader
// blocked in open() is let go with an empty pipe, so the test cannot hang.
class TPipeReaderWatch {
 public:
  explicit TPipeReaderWatch(const QString& APipe)
      : FPipe(QFile::encodeName(APipe)), FThread([this] {
          while (!FDone) {
            const int fd = open(FPipe.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
              FReaderSeen = true;
              close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  ~TPipeReaderWatch() {
    FDone = true;
    FThread.join();
  }
  bool ReaderSeen() const { return FReaderSeen; }

 private:
  QByteArray FPipe;
  std::atomic<bool> FDone{false}, FReaderSeen{false};
  std::thread FThread;
};

// The site's answer, shown as the report flow shows it; the page's text
// and whether it is laid out as HTML (it has a table, or it has no note).
struct TShownAnswer {
  bool Opened = false;
  QString Text;
  bool AsHtml = false;
};

TShownAnswer ShowAnswer(const QByteArray& AAnswer, const QString& AScreenshot = {}) {
  THttpTestServer server;
  server.UseAsMakerSite();
  server.Body = AAnswer;
  TShownAnswer shown;
  WhenModal<TExceptionReportDlg>([&](TExceptionReportDlg& AReport) {
    WhenModal<TWebBrowserForm>(
        [&](TWebBrowserForm& ABrowser) {
          ABrowser.grab();  // laid out and painted, images and all
          if (!AScreenshot.isEmpty()) TestEnv::SaveScreenshotIfAsked(&ABrowser, AScreenshot);
          shown.Opened = true;
          shown.Text = ABrowser.WebBrowser->toPlainText();
          shown.AsHtml = !shown.Text.startsWith(AnswerAsTextNote);
          ABrowser.close();
        },
        60000);
    QTest::mouseClick(AReport.OKBtn, Qt::LeftButton);
  });
  ShowExceptionReport("Table 'x' doesn't exist");
  return shown;
}

}  // namespace

// The page names files, a device that never ends, a pipe that blocks
// whoever opens it and a web address: the window reads none of them and
// asks nothing of the network.
TEST_F(CrashReport, TheAnswerPageLoadsNothingItNames) {
  const QString files = TestEnv::NewTempDir();
  const QString picture = files + "/picture.png";
  QImage(4, 4, QImage::Format_RGB32).save(picture);
  TestEnv::WriteFile(files + "/look.css", "p { color: red }");
  const QString pipes = TestEnv::NewTempDir();
  const QString pipe = pipes + "/answer.fifo";
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  THttpTestServer elsewhere;
  const QByteArray answer = ("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"file://" + files +
                             "/look.css\"></head><body><p>Known problem</p><img src=\"file://" + picture +
                             "\"><img src=\"" + picture + "\"><img src=\"file:///dev/zero\"><img src=\"file://" +
                             pipe + "\"><img src=\"" + elsewhere.BaseUrl() +
                             "/logo.png\"><img src=\"picture.png\"></body></html>")
                                .toUtf8();
  const QString before = QDir::currentPath();
  QDir::setCurrent(files);
  TShownAnswer shown;
  TFileOpens opens(files);
  {
    TPipeReaderWatch watch(pipe);
    shown = ShowAnswer(answer, "WebBrowserFormNothingLoaded");
    EXPECT_FALSE(watch.ReaderSeen()) << "the pipe was opened";
  }
  QDir::setCurrent(before);
  EXPECT_TRUE(shown.Opened);
  EXPECT_TRUE(shown.Text.contains("Known problem")) << shown.Text.toStdString();
  EXPECT_EQ(opens.Names(), QStringList());
  EXPECT_TRUE(elsewhere.Requests.isEmpty());
}

// An answer whose layout would keep the window busy for minutes shows as its
// text, after a line that says so; a page of a common shape shows as HTML.
// (Each level of tables inside tables doubles the layout's time: 11 s at a
// depth of 20.)
TEST_F(CrashReport, AnAnswerTooComplexToLayOutIsShownAsText) {
  const struct {
    const char* Name;
    QString Answer;
    bool AsHtml;
  } cases[] = {
      {"31,769 tables inside tables",
       Repeated("<table><tr><td>", 31769) + "deep" + Repeated("</td></tr></table>", 31769), false},
      {"tables in tables in tables", Repeated("<table><tr><td>", 3) + "deep" + Repeated("</td></tr></table>", 3),
       true},
      {"300 nested divisions", Repeated("<div>", 300) + "deep", false},
      {"10,000 list items", "<ul>" + Repeated("<li>item", 10000) + "</ul>", false},
      {"a page of 40 rows", "<table>" + Repeated("<tr><td>a</td><td colspan=\"2\">b</td></tr>", 40) + "</table>",
       true},
      {"cells spanning many columns", "<table>" + Repeated("<tr><td colspan=1000000>x</td></tr>", 50) + "</table>",
       false},
      {"800 style rules", "<style>" + Repeated(".a p { color: red }", 800) + "</style><p>styled</p>", false},
      {"a word of 30,000 letters", "<p>" + QString(30000, 'x') + "</p>", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsQuickToLayOut(c.Answer), c.AsHtml) << c.Name;
    const TShownAnswer shown = ShowAnswer(c.Answer.toUtf8(), &c == cases ? "WebBrowserFormAsText" : "");
    ASSERT_TRUE(shown.Opened) << c.Name;
    EXPECT_EQ(shown.AsHtml, c.AsHtml) << c.Name;
    if (!c.AsHtml) {
      EXPECT_EQ(shown.Text, AnswerAsTextNote + "\n\n" + c.Answer) << c.Name;
    }
  }
}

namespace {

// The GUI road with the crash report installed as the GUI application
// installs it; the run ends in a failure escaping an event handler and in a
// conversion that logged errors.
class TFailingGuiApp : public TTandrel {
 public:
  bool IsCommandLine() const override { return false; }
  void RunGUI() override {
    WhenModal<TExceptionReportDlg>([this](TExceptionReportDlg& AReport) {
      Headings.append(AReport.lblMessage->text());
      AReport.close();
    });
    TGUIApplication::ReportUnhandled(Exception("Access violation at address 00000000"));
    TLog::Global().Error("row 3 failed");
    WhenModal<TExceptionReportDlg>([this](TExceptionReportDlg& AReport) {
      Headings.append(AReport.lblMessage->text());
      AReport.close();
    });
    RunContext::ReportIfErrors("Convert Has Exception.");
    ErrorsLeft = TExceptionStat::HasErrors();
  }
  QStringList Headings;
  bool ErrorsLeft = true;
};

}  // namespace

TEST_F(CrashReport, FailuresOnTheGuiRoadShowTheReportDialog) {
  RegisterAppClasses();
  TGUIApplication::InstallCrashReport();
  {
    TFailingGuiApp app;
    app.AfterConstruction();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.Headings, QStringList({"Memory Error", "Convert Has Exception."}));
    EXPECT_FALSE(app.ErrorsLeft);
  }
  TGUIApplication::RemoveCrashReport();
}
