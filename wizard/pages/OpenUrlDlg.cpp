#include "wizard/pages/OpenUrlDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "foundation/FileDownloader.h"
#include "foundation/FileUtil.h"
#include "foundation/SystemUtil.h"
#include "foundation/WebUtil.h"
#include "platform/runtime/SysUtils.h"
#include "platform/widgets/FileNameEdit.h"
#include "transfer/run/GUIProgressMonitor.h"
#include "wizard/framework/PageControls.h"

using namespace PageControls;

TOpenUrlDlg::TOpenUrlDlg(QWidget* AOwner)
    : TWizardDlg(AOwner),
      Downloader(std::make_unique<TFileDownloader>()),
      ProgressMonitor(std::make_unique<TGUIProgressMonitor>()) {
  setObjectName(QStringLiteral("OpenUrlDlg"));
  setWindowTitle(QStringLiteral("Open Url"));
  edtUrl = new QLineEdit(pnlWork);
  edtUrl->setObjectName(QStringLiteral("edtUrl"));
  Label3 = NewLabel(pnlWork, QStringLiteral("Label3"), QStringLiteral("Url:"), edtUrl);
  edtSaveToFileName = new TFileNameEdit(pnlWork);
  edtSaveToFileName->setObjectName(QStringLiteral("edtSaveToFileName"));
  edtSaveToFileName->SaveDialog = true;
  Label1 = NewLabel(pnlWork, QStringLiteral("Label1"), QStringLiteral("Save To: "), edtSaveToFileName);
  edtSaveToFileName->SetCaption(Label1->text());
  btnSaveFile = new QPushButton(QStringLiteral("Save File"), pnlWork);
  btnSaveFile->setObjectName(QStringLiteral("btnSaveFile"));
  btnStopSave = new QPushButton(QStringLiteral("Stop"), pnlWork);
  btnStopSave->setObjectName(QStringLiteral("btnStopSave"));
  btnStopSave->setToolTip(QStringLiteral("Stop Save"));
  btnStopSave->setEnabled(false);

  QGridLayout* work = WorkLayout();
  work->addWidget(Label3, 0, 0);
  work->addWidget(edtUrl, 0, 1);
  work->addWidget(Label1, 1, 0);
  work->addWidget(edtSaveToFileName, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnSaveFile);
  buttons->addWidget(btnStopSave);
  work->addLayout(buttons, 2, 0, 1, 2);
  auto* progress = new QGridLayout;
  const TProgressControls controls =
      AddProgressControls(pnlWork, progress, QString(), QStringLiteral("pgSaveFile"), QStringLiteral("Download progress"), 0);
  progress->setColumnStretch(0, 1);
  work->addLayout(progress, 3, 0, 1, 2);
  work->setColumnStretch(1, 1);
  work->setRowStretch(4, 1);
  lblNotify = controls.Notify;
  pgSaveFile = controls.Bar;
  lblPercent = controls.Percent;
  lblMessage = controls.Message;
  OrderTabs();

  ProgressMonitor->SetControls(pgSaveFile, lblMessage, lblNotify, lblPercent);
  ProgressMonitor->UnitWord = QStringLiteral("bytes");
  Downloader->SetProgressMonitor(ProgressMonitor.get());

  connect(edtUrl, &QLineEdit::textChanged, this, [this] { edtUrlChange(); });
  connect(btnSaveFile, &QPushButton::clicked, this, [this] { btnSaveFileClick(); });
  connect(btnStopSave, &QPushButton::clicked, this, [this] { btnStopSaveClick(); });
}

TOpenUrlDlg::~TOpenUrlDlg() = default;

QString TOpenUrlDlg::GetUrl() const {
  return edtUrl->text();
}

void TOpenUrlDlg::SetUrl(const QString& AUrl) {
  edtUrl->setText(AUrl);
}

QString TOpenUrlDlg::GetFileName() const {
  return edtSaveToFileName->FileName();
}

void TOpenUrlDlg::SetFileName(const QString& AName) {
  edtSaveToFileName->SetFileName(AName);
}

QString TOpenUrlDlg::ProposedFileName(const QString& AUrl) const {
  QString name = ExtractUrlFileName(AUrl);
  const qsizetype query = name.indexOf('?');
  if (query >= 0) name = name.left(query);
  if (name.isEmpty()) name = QStringLiteral("a");
  const QString ext = SourceType == QLatin1String("Excel") ? QStringLiteral("xls") : LowerCase(SourceType);
  return JoinFileToFolder(GetAppDataSubDir(QStringLiteral("Tandrel")), ExtractFileBaseName(name) + "." + ext);
}

void TOpenUrlDlg::edtUrlChange() {
  SetFileName(ProposedFileName(GetUrl()));
}

bool TOpenUrlDlg::Reject(QWidget* AControl, const QString& AText) {
  ShowPageMessage(AText);
  AControl->setFocus();
  return false;
}

bool TOpenUrlDlg::ValidateInput() {
  if (Trim(GetUrl()).isEmpty()) return Reject(edtUrl, QStringLiteral("Please enter URL."));
  if (Trim(GetFileName()).isEmpty())
    return Reject(edtSaveToFileName, QStringLiteral("Please enter \"Save To\" filename."));
  return true;
}

void TOpenUrlDlg::Download() {
  if (Downloader->Running()) return;
  const QString url = GetUrl();
  const QString file = GetFileName();
  FDownloadedUrl.clear();
  FDownloadedFile.clear();
  btnSaveFile->setEnabled(false);
  btnNext->setEnabled(false);
  btnStopSave->setEnabled(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto restore = [this] {
    btnSaveFile->setEnabled(true);
    btnNext->setEnabled(true);
    btnStopSave->setEnabled(false);
    QApplication::restoreOverrideCursor();
  };
  try {
    Downloader->Download(url, file);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  if (!Downloader->Stopped()) {
    FDownloadedUrl = url;
    FDownloadedFile = file;
  }
}

bool TOpenUrlDlg::DownloadedInFull() const {
  return !FDownloadedUrl.isEmpty() && FDownloadedUrl == GetUrl() && FDownloadedFile == GetFileName() &&
         pgSaveFile->value() >= pgSaveFile->maximum();
}

bool TOpenUrlDlg::CanGoNext() {
  if (Downloader->Running()) return false;
  if (!ValidateInput()) return false;
  const QString file = GetFileName();
  if (!QFileInfo(file).isFile()) return Reject(edtSaveToFileName, "File " + file + " not exists.");
  if (!DownloadedInFull()) {
    Download();
    if (!isVisible()) return false;
    if (!DownloadedInFull())
      return Reject(edtSaveToFileName, QStringLiteral("Download not complete, please try again."));
  }
  return true;
}

void TOpenUrlDlg::closeEvent(QCloseEvent* AEvent) {
  TWizardDlg::closeEvent(AEvent);
  // A closed page leaves no download running unseen.
  if (AEvent->isAccepted()) Downloader->Stop();
}

void TOpenUrlDlg::btnSaveFileClick() {
  if (ValidateInput()) Download();
}

void TOpenUrlDlg::btnStopSaveClick() {
  Downloader->Stop();
}
