#pragma once
// The crash report: the "Error Message" dialog shows what went wrong and can
// send it to the maker's crash-report address, with system information, a
// screenshot of the active window and the debug log. The site's answer, an
// HTML page such as a known solution, is shown in the "Web Browser" window.

#include <QDialog>
#include <functional>

#include "foundation/StringList.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class THyperLink;
struct THttpAnswer;

class TExceptionReportDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TExceptionReportDlg(QWidget* AOwner = nullptr);
  ~TExceptionReportDlg() override;

  // Shows the screenshot and checks "Include Screenshot", or unchecks it
  // when there is none (an empty path or a file that cannot be read).
  void LoadScreenshot(const QString& APath);
  // Fills the dialog for ErrorMessage (PrepareReport), then shows it modally.
  int ShowReport();
  // The heading for the message, the report fields and a known solution.
  void PrepareReport();
  void FillInfo();
  void FindSolution();
  // Sets the screenshot and log fields as the boxes say and posts the
  // report; AAfter runs once the post has ended, sent or not. The debug log
  // is emptied only when the report was sent with it.
  void SendReport(std::function<void()> AAfter);

  // The heading the dialog shows for a message.
  static QString HeadingOf(const QString& AMessage);

  QString ErrorMessage;
  // The report's name=value fields, in the order they are sent.
  TStringList Fields;
  // What the site answered; empty after a failed post.
  QString Answer;
  // Messages such as a failed post; a box by default.
  std::function<void(const QString& AText)> ShowMessage;

  QFrame* Bevel1;
  QLabel* lblMessage;
  THyperLink* lblNotify;
  QCheckBox* chkScreenshot;
  QLabel* imgScreenshot;
  QCheckBox* chkLog;
  QPlainTextEdit* memLog;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  // The log opens scrolled to its end.
  void showEvent(QShowEvent* AEvent) override;

 private:
  void CreateControls();
  void FormCreate();
  void chkScreenshotClick();
  void chkLogClick();
  void imgScreenshotClick();
  void OKBtnClick();
  void lblNotifyClick();
  void PostReport(std::function<void(bool ASent)> AAfter);
  void ReportEnded(const THttpAnswer& AAnswer, std::function<void(bool ASent)> AAfter);
  void SetSending(bool ASending);
  void ShowReportingOff();

  QString FScreenshotPath;
  bool FSending = false;
  bool FReportingOff = false;
};

// The whole flow: a screenshot of the active window, the dialog, and the
// site's answer, if any, in the browser window (maximised when a known
// solution was found).
void ShowExceptionReport(const QString& AMessage);
