#include "app/dialogs/NotifyUpdateDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <optional>

#include "app/dialogs/HyperLink.h"
#include "app/dialogs/MainWindow.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/RegUtil.h"
#include "foundation/VersionUtil.h"
#include "foundation/WebUtil.h"
#include "platform/runtime/FileVersion.h"
#include "platform/runtime/SysUtils.h"
#include "platform/widgets/FormPosition.h"

namespace {

const QString Product = QStringLiteral("Tandrel");
const QString ProductKey = QStringLiteral("Software\\Korvanta\\Tandrel");
const QString NotNotifyUpdateValue = QStringLiteral("NotNotifyUpdate");
const QString CheckUpdateDateValue = QStringLiteral("CheckUpdateDate");
const QString DayFormat = QStringLiteral("yyyyMMdd");  // Qt's notation for the stored "yyyymmdd"
const QString VersionCheckPath = QStringLiteral("/versioncheck.php");
const QString ProductPagePath = QStringLiteral("/product.php");
const QString UpdateNewsPath = QStringLiteral("/update_news.php");
constexpr qint64 SecondsPerDay = 24 * 60 * 60;
constexpr int FreeCheckIntervalMs = 200;
// How much of an answer that is no version the failure quotes.
constexpr int QuotedAnswerChars = 60;

// "1", "2.6", "2.6.1.0": one to four whole numbers; anything else is no version.
std::optional<QList<int>> VersionNumbers(const QString& AText) {
  const QStringList parts = Trim(AText).split('.');
  if (parts.size() > 4) return std::nullopt;
  QList<int> numbers;
  for (const QString& part : parts) {
    if (part.isEmpty()) return std::nullopt;
    for (const QChar c : part)
      if (c < u'0' || c > u'9') return std::nullopt;
    bool ok = false;
    numbers.append(part.toInt(&ok));
    if (!ok) return std::nullopt;
  }
  while (numbers.size() < 4) numbers.append(0);
  return numbers;
}

// Why an answer that came whole is no version, or "" when it is one.
QString NoVersionReason(const QString& AAnswer) {
  if (VersionNumbers(AAnswer)) return QString();
  const QString answer = Trim(AAnswer).simplified();
  if (answer.isEmpty()) return QStringLiteral("The site's answer is empty, not a version number.");
  const QString quoted = answer.size() > QuotedAnswerChars ? answer.left(QuotedAnswerChars) + "..." : answer;
  return "The site's answer is not a version number: \"" + quoted + "\".";
}

QFont DialogFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(10);
  return font;
}

}  // namespace

TNotifyUpdateDlg::TNotifyUpdateDlg(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("NotifyUpdateDlg"));
  setWindowTitle(QStringLiteral("Upgrade Notify"));
  CreateControls();
  resize(480, 210);
  CenterOnScreen(this);
}

void TNotifyUpdateDlg::CreateControls() {
  QPalette cream = palette();
  cream.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xE6));
  cream.setColor(QPalette::WindowText, Qt::black);
  setPalette(cream);
  setAutoFillBackground(true);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::StyledPanel);
  Bevel1->setFrameShadow(QFrame::Sunken);
  lblHeader = new QLabel(Bevel1);
  lblHeader->setObjectName(QStringLiteral("lblHeader"));
  lblNotify = new QLabel(Bevel1);
  lblNotify->setObjectName(QStringLiteral("lblNotify"));
  for (QLabel* label : {lblHeader, lblNotify}) {
    label->setFont(DialogFont());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
  }
  lblLink = new THyperLink(Bevel1);
  lblLink->setObjectName(QStringLiteral("lblLink"));
  QFont linkFont = DialogFont();
  linkFont.setUnderline(true);
  lblLink->setFont(linkFont);
  lblLink->setTextFormat(Qt::PlainText);
  auto* bevelLayout = new QVBoxLayout(Bevel1);
  bevelLayout->addWidget(lblHeader);
  bevelLayout->addWidget(lblNotify);
  bevelLayout->addWidget(lblLink);
  bevelLayout->addStretch();

  chkNotShow = new QCheckBox(QStringLiteral("Do not remind me again"), this);
  chkNotShow->setObjectName(QStringLiteral("chkNotShow"));
  connect(chkNotShow, &QCheckBox::clicked, this, &TNotifyUpdateDlg::chkNotShowClick);
  btnClose = new QPushButton(QStringLiteral("Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setDefault(true);
  connect(btnClose, &QPushButton::clicked, this, &TNotifyUpdateDlg::btnCloseClick);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(chkNotShow);
  bottom->addStretch();
  bottom->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Bevel1, 1);
  layout->addLayout(bottom);
  setTabOrder(lblLink, chkNotShow);
  setTabOrder(chkNotShow, btnClose);
}

std::unique_ptr<TNotifyUpdateDlg> TNotifyUpdateDlg::NotifyUpdate() {
  if (!IsWebEnabled()) return nullptr;
  auto dialog = std::make_unique<TNotifyUpdateDlg>();
  if (!dialog->AutoNotify()) return nullptr;
  return dialog;
}

TNotifyUpdateDlg* TNotifyUpdateDlg::CheckUpdate(QWidget* AOwner) {
  auto* dialog = new TNotifyUpdateDlg(AOwner);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->ManualCheck();
  return dialog;
}

bool TNotifyUpdateDlg::AutoNotify() {
  setWindowTitle(QStringLiteral("Upgrade Notify"));
  if (!IsWebEnabled()) return false;
  const QString notNotify = ReadRegString(ProductKey, NotNotifyUpdateValue);
  const bool firstRun = notNotify.isEmpty();
  if (firstRun) WriteRegString(ProductKey, NotNotifyUpdateValue, QStringLiteral("False"));
  if (StrToBoolDef(notNotify, false)) return false;
  if (!firstRun && !IsCheckDue()) return false;
  IsNewVersion([this](bool ANew, const QString& AFailure) {
    StoreCheckDate();
    // Nobody asked for this check: a failure is only written down.
    if (!AFailure.isEmpty()) TLog::Global().Log(TLogLevel::Warn, "The update check failed: " + AFailure);
    if (!ANew) return;
    ShowNewVersion();
    ShowWhenFree();
  });
  return true;
}

void TNotifyUpdateDlg::ManualCheck() {
  setWindowTitle(QStringLiteral("Check Update"));
  chkNotShow->setChecked(StrToBoolDef(ReadRegString(ProductKey, NotNotifyUpdateValue), false));
  if (!IsWebEnabled()) {
    ShowCheckOff();
    ShowModal();
    return;
  }
  // The answer may take its time: the dialog says it is waiting.
  ShowChecking();
  ShowModal();
  IsNewVersion([this](bool ANew, const QString& AFailure) {
    unsetCursor();
    if (!AFailure.isEmpty()) ShowCheckFailed(AFailure);
    else if (ANew) ShowNewVersion();
    else ShowLatestVersion();
    StoreCheckDate();
  });
}

void TNotifyUpdateDlg::IsNewVersion(std::function<void(bool ANew, const QString& AFailure)> ADone) {
  const QString program = FileVersion::ProgramPath();
  CurrentVersion = GetVersionMajorMinor(program);
  const QString runningVersion = GetFileVersionString(program);
  const QUrl url = MakerUrl(VersionCheckPath, {{"product", Product}, {"version", runningVersion}});
  FChecking = true;
  HttpGetText(url, this, [this, runningVersion, ADone = std::move(ADone)](const QString& AText, const QString& AError) {
    FChecking = false;
    const QString failure = AError.isEmpty() ? NoVersionReason(AText) : AError;
    LatestVersion = failure.isEmpty() ? Trim(AText) : CurrentVersion;
    ADone(failure.isEmpty() && IsNewerVersion(LatestVersion, runningVersion), failure);
  });
}

bool TNotifyUpdateDlg::IsCheckDue() {
  const QString stored = ReadRegString(ProductKey, CheckUpdateDateValue);
  if (stored.isEmpty()) {
    StoreCheckDate();
    return false;
  }
  const QDate day = QDate::fromString(stored, DayFormat);
  if (!day.isValid()) return false;
  return day.startOfDay().secsTo(QDateTime::currentDateTime()) > SecondsPerDay;
}

bool TNotifyUpdateDlg::IsNewerVersion(const QString& AAnswer, const QString& ARunningVersion) {
  const auto latest = VersionNumbers(AAnswer);
  const auto running = VersionNumbers(ARunningVersion);
  return latest && running && *latest > *running;
}

void TNotifyUpdateDlg::chkNotShowClick() {
  WriteRegString(ProductKey, NotNotifyUpdateValue,
                 chkNotShow->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
}

void TNotifyUpdateDlg::btnCloseClick() {
  close();
}

void TNotifyUpdateDlg::ShowNewVersion() {
  lblHeader->setText("Updates are available for " + Product + ", version " + LatestVersion);
  lblNotify->setText(QStringLiteral("Please download and install latest version from "));
  ShowLink(ProductPagePath);
}

void TNotifyUpdateDlg::ShowLatestVersion() {
  lblHeader->setText("This is the latest version (" + CurrentVersion + ") of " + Product);
  lblNotify->setText(QStringLiteral("You can see update news on this page: "));
  ShowLink(UpdateNewsPath);
}

void TNotifyUpdateDlg::ShowCheckFailed(const QString& AReason) {
  lblHeader->setText(QStringLiteral("The update check failed"));
  lblNotify->setText(AReason + "\nYou can see update news on this page: ");
  ShowLink(UpdateNewsPath);
}

void TNotifyUpdateDlg::ShowChecking() {
  lblHeader->setText(QStringLiteral("Checking for updates..."));
  lblNotify->setText("Waiting for the answer of " + MakerUrl(VersionCheckPath).host() + ".");
  lblLink->hide();
  setCursor(Qt::WaitCursor);
}

void TNotifyUpdateDlg::ShowCheckOff() {
  lblHeader->setText(QStringLiteral("The update check is off"));
  lblNotify->setText("No request is sent: " + WebOffReason());
  lblLink->hide();
}

void TNotifyUpdateDlg::ShowLink(const QString& APath) {
  lblLink->URL = MakerUrl(APath, {{"product", Product}}).toString();
  lblLink->setText(lblLink->URL);
  lblLink->setVisible(!lblLink->URL.isEmpty());
}

void TNotifyUpdateDlg::ShowModal() {
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
}

void TNotifyUpdateDlg::ShowWhenFree() {
  QWidget* modal = QApplication::activeModalWidget();
  TMainWindow* const mainWindow = TMainWindow::Current();
  if ((modal && modal != this) || (mainWindow && !mainWindow->FirstShowingDone())) {
    QTimer::singleShot(FreeCheckIntervalMs, this, &TNotifyUpdateDlg::ShowWhenFree);
    return;
  }
  if (mainWindow && mainWindow->isVisible()) {
    // Stacked over the main window, which does not own it.
    winId();
    windowHandle()->setTransientParent(mainWindow->windowHandle());
  }
  ShowModal();
}

void TNotifyUpdateDlg::StoreCheckDate() {
  WriteRegString(ProductKey, CheckUpdateDateValue, QDate::currentDate().toString(DayFormat));
}
