#include "app/crashreport/ExceptionReportDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHttpMultiPart>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/application/App.h"
#include "app/crashreport/CaptureScreen.h"
#include "app/crashreport/OfficeVersionSolution.h"
#include "app/crashreport/WebBrowserForm.h"
#include "app/dialogs/HyperLink.h"
#include "app/logs/DebugHelper.h"
#include "dbaccess/logon/LogonPrompts.h"
#include "foundation/SystemUtil.h"
#include "foundation/WebUtil.h"
#include "platform/widgets/ControlEvents.h"
#include "platform/widgets/FormPosition.h"

namespace {

const QString ReportPath = QStringLiteral("/report_exception.php");
const QSize ScreenshotBox(460, 180);

QString NotSent(const QString& AReason) {
  return "The report was not sent: " + AReason;
}

QHttpPart TextPart(const QString& AName, const QString& AValue) {
  QHttpPart part;
  part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + AName + "\"");
  part.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain; charset=UTF-8");
  part.setRawHeader("Content-Transfer-Encoding", "8bit");
  part.setBody(AValue.toUtf8());
  return part;
}

QString ImageContentType(const QString& AFileName) {
  const QString name = AFileName.toLower();
  if (name.contains(QLatin1String("jpg"))) return QStringLiteral("mime/jpeg");
  if (name.contains(QLatin1String("gif"))) return QStringLiteral("mime/gif");
  if (name.contains(QLatin1String("png"))) return QStringLiteral("mime/png");
  return QStringLiteral("application/octet-stream");
}

}  // namespace

TExceptionReportDlg::TExceptionReportDlg(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("ExceptionReportDlg"));
  setWindowTitle(QStringLiteral("Error Message"));
  ShowMessage = ShowInMessageBox;
  CreateControls();
  resize(520, 560);
  CenterOnScreen(this);
  FormCreate();
}

TExceptionReportDlg::~TExceptionReportDlg() {
  // Closed while sending: the request ends with the dialog.
  if (FSending) QApplication::restoreOverrideCursor();
}

void TExceptionReportDlg::CreateControls() {
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::StyledPanel);
  Bevel1->setFrameShadow(QFrame::Sunken);
  lblMessage = new QLabel(Bevel1);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setTextFormat(Qt::PlainText);  // a message may hold "<"
  lblMessage->setWordWrap(true);
  lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblNotify = new THyperLink(Bevel1);
  lblNotify->setObjectName(QStringLiteral("lblNotify"));
  lblNotify->setText(QStringLiteral("Report error and search the solution"));
  lblNotify->setWordWrap(true);
  QFont linkFont = font();  // the dialog's size, not the small link default
  linkFont.setUnderline(true);
  lblNotify->setFont(linkFont);
  SetControlEvent(lblNotify, QStringLiteral("OnClick"), [this](QObject*) { lblNotifyClick(); });
  auto* bevelLayout = new QVBoxLayout(Bevel1);
  bevelLayout->addWidget(lblMessage);
  bevelLayout->addWidget(lblNotify);

  chkScreenshot = new QCheckBox(QStringLiteral("Include Screenshot"), this);
  chkScreenshot->setObjectName(QStringLiteral("chkScreenshot"));
  chkScreenshot->setChecked(true);
  imgScreenshot = new QLabel(this);
  imgScreenshot->setObjectName(QStringLiteral("imgScreenshot"));
  imgScreenshot->setAccessibleName(QStringLiteral("Screenshot"));
  imgScreenshot->setAlignment(Qt::AlignCenter);
  imgScreenshot->setMinimumHeight(ScreenshotBox.height());
  imgScreenshot->setCursor(Qt::PointingHandCursor);
  imgScreenshot->installEventFilter(this);
  chkLog = new QCheckBox(QStringLiteral("Include Log"), this);
  chkLog->setObjectName(QStringLiteral("chkLog"));
  chkLog->setChecked(true);
  memLog = new QPlainTextEdit(this);
  memLog->setObjectName(QStringLiteral("memLog"));
  memLog->setAccessibleName(QStringLiteral("Log"));
  memLog->setReadOnly(true);
  memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  memLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(chkScreenshot, &QCheckBox::toggled, this, &TExceptionReportDlg::chkScreenshotClick);
  connect(chkLog, &QCheckBox::toggled, this, &TExceptionReportDlg::chkLogClick);

  OKBtn = new QPushButton(QStringLiteral("Send Report"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Close"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  connect(OKBtn, &QPushButton::clicked, this, &TExceptionReportDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Bevel1);
  layout->addWidget(chkScreenshot);
  layout->addWidget(imgScreenshot);
  layout->addWidget(chkLog);
  layout->addWidget(memLog, 1);
  layout->addLayout(buttons);
  setTabOrder(lblNotify, chkScreenshot);
  setTabOrder(chkScreenshot, chkLog);
  setTabOrder(chkLog, memLog);
  setTabOrder(memLog, OKBtn);
  setTabOrder(OKBtn, CancelBtn);
}

void TExceptionReportDlg::FormCreate() {
  memLog->setPlainText(TDebugHelper::GetLog());
  // The lines that matter are the last ones.
  memLog->moveCursor(QTextCursor::End);
  if (!IsWebEnabled()) ShowReportingOff();
}

void TExceptionReportDlg::ShowReportingOff() {
  OKBtn->setEnabled(false);
  OKBtn->setToolTip(NotSent(WebOffReason()));
  // A note now, no longer a link: plain text that a click does not send.
  FReportingOff = true;
  lblNotify->setCursor(Qt::ArrowCursor);
  QFont plain = lblNotify->font();
  plain.setUnderline(false);
  lblNotify->setFont(plain);
  lblNotify->setPalette(palette());
  lblNotify->setText("Reporting is off: " + WebOffReason());
}

void TExceptionReportDlg::LoadScreenshot(const QString& APath) {
  FScreenshotPath.clear();
  const QPixmap picture = APath.isEmpty() ? QPixmap() : QPixmap(APath);
  if (!picture.isNull()) {
    FScreenshotPath = APath;
    imgScreenshot->setPixmap(picture.scaled(ScreenshotBox, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  } else {
    imgScreenshot->clear();
  }
  chkScreenshot->setChecked(!FScreenshotPath.isEmpty());
  chkScreenshotClick();
}

QString TExceptionReportDlg::HeadingOf(const QString& AMessage) {
  if (AMessage.startsWith(QLatin1String("Assertion failure"))) return QStringLiteral("Assertion failure");
  if (AMessage.startsWith(QLatin1String("Access violation"))) return QStringLiteral("Memory Error");
  if (AMessage.contains(QLatin1String("UniDAC"))) return QStringLiteral("Database Error");
  return AMessage;
}

int TExceptionReportDlg::ShowReport() {
  PrepareReport();
  return exec();
}

void TExceptionReportDlg::PrepareReport() {
  lblMessage->setText(HeadingOf(ErrorMessage));
  lblMessage->setToolTip(lblMessage->text());
  FillInfo();
  FindSolution();
}

void TExceptionReportDlg::FillInfo() {
  const QString systemInfo = AppInstance ? AppInstance->GetSystemInfo() : TApp::SystemInfoText();
  Fields.SetValue("app_name", QStringLiteral("Tandrel"));
  Fields.SetValue("os_version", GetOSVersionText());
  Fields.SetValue("app_version", GetAppVersionText());
  Fields.SetValue("access_version", QString("%1 (%2)").arg(GetAccessVersion(), GetAccessArch()));
  Fields.SetValue("excel_version", QString("%1 (%2)").arg(GetExcelVersion(), GetExcelArch()));
  Fields.SetValue("info", "Exception: " + ErrorMessage + "\r\n\r\n" + "System Info: " + systemInfo);
  Fields.SetValue("msg", ErrorMessage);
}

void TExceptionReportDlg::FindSolution() {
  TOfficeVersionSolution solution;
  if (!solution.Solve(ErrorMessage) && !solution.Solve(TDebugHelper::GetLog())) return;
  const QString advice =
      IsWebEnabled() ? solution.Advice : solution.Advice + "\n" + "Reporting is off: " + WebOffReason();
  lblNotify->setText(advice);
  lblNotify->setToolTip(solution.Advice);
  Fields.SetValue("keyword", solution.Keyword);
}

void TExceptionReportDlg::SendReport(std::function<void()> AAfter) {
  Fields.SetValue("screenshot", chkScreenshot->isChecked() ? FScreenshotPath : QString());
  const bool withLog = chkLog->isChecked();
  Fields.SetValue("log", withLog ? TDebugHelper::GetLog() : QString());
  PostReport([withLog, AAfter = std::move(AAfter)](bool ASent) {
    // The log leaves memory only once the site has it.
    if (ASent && withLog) TDebugHelper::ClearLog();
    if (AAfter) AAfter();
  });
}

void TExceptionReportDlg::PostReport(std::function<void(bool ASent)> AAfter) {
  Answer.clear();
  const QUrl url = MakerUrl(ReportPath);
  if (!url.isValid()) {
    ShowMessage(NotSent(WebOffReason()));
    AAfter(false);
    return;
  }
  auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  for (int i = 0; i < Fields.Count(); ++i) {
    const QString name = Fields.Names(i);
    const QString value = Fields.ValueFromIndex(i);
    if (!name.toLower().contains(QLatin1String("screenshot"))) {
      form->append(TextPart(name, value));
      continue;
    }
    QFile file(value);
    if (!file.open(QIODevice::ReadOnly)) {
      delete form;
      ShowMessage(NotSent("cannot read " + value + ": " + file.errorString()));
      AAfter(false);
      return;
    }
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   "form-data; name=\"" + name + "\"; filename=\"" + QFileInfo(value).fileName() + "\"");
    part.setHeader(QNetworkRequest::ContentTypeHeader, ImageContentType(value));
    part.setBody(file.readAll());
    form->append(part);
  }
  SetSending(true);
  HttpPostForm(url, form, this, [this, AAfter = std::move(AAfter)](const THttpAnswer& AAnswer) {
    ReportEnded(AAnswer, AAfter);
  });
}

void TExceptionReportDlg::ReportEnded(const THttpAnswer& AAnswer, std::function<void(bool ASent)> AAfter) {
  SetSending(false);
  // A failed post's body is the server's error page, not the site's answer.
  Answer = AAnswer.Succeeded() ? QString::fromUtf8(AAnswer.Body) : QString();
  if (!AAnswer.Succeeded()) ShowMessage(NotSent(AAnswer.Error));
  AAfter(AAnswer.Succeeded());
}

void TExceptionReportDlg::SetSending(bool ASending) {
  FSending = ASending;
  OKBtn->setEnabled(!ASending);
  if (ASending) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

bool TExceptionReportDlg::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == imgScreenshot && AEvent->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
    imgScreenshotClick();
    return true;
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

void TExceptionReportDlg::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  memLog->ensureCursorVisible();
}

void TExceptionReportDlg::chkScreenshotClick() {
  imgScreenshot->setVisible(chkScreenshot->isChecked() && !FScreenshotPath.isEmpty());
}

void TExceptionReportDlg::chkLogClick() {
  memLog->setVisible(chkLog->isChecked());
}

void TExceptionReportDlg::imgScreenshotClick() {
  if (!FScreenshotPath.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(FScreenshotPath));
}

void TExceptionReportDlg::OKBtnClick() {
  if (FSending) return;
  SendReport([this] { accept(); });
}

void TExceptionReportDlg::lblNotifyClick() {
  if (FSending || FReportingOff) return;
  SendReport([this] { accept(); });
}

void ShowExceptionReport(const QString& AMessage) {
  CaptureActiveForm();
  TExceptionReportDlg dialog(QApplication::activeWindow());
  dialog.ErrorMessage = AMessage;
  dialog.LoadScreenshot(ScreenshotPath());
  dialog.ShowReport();
  if (!dialog.Answer.isEmpty()) ShowHtml(dialog.Answer, dialog.Fields.IndexOfName("keyword") >= 0);
}
