#include "wizard/batch/LogonBatchFileCreateDlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/tasks/TaskListForm.h"
#include "platform/widgets/FileNameEdit.h"
#include "platform/widgets/FormColors.h"
#include "platform/widgets/MessageBoxes.h"
#include "wizard/batch/LogonBatchOptions.h"
#include "wizard/pages/FileViewerForm.h"

namespace {

QFrame* LogonPanel(const QString& AName, const QString& ACaption, QLabel*& AType, QLabel*& AText, QWidget* AParent) {
  auto* panel = new QFrame(AParent);
  panel->setObjectName(AName);
  AType = new QLabel(ACaption, panel);
  AType->setObjectName(AName == "pnlSourceDB" ? "lblSourceDBType" : "lblDestDBType");
  QFont bold = AType->font();
  bold.setBold(true);
  AType->setFont(bold);
  AText = new QLabel(panel);
  AText->setObjectName(AName == "pnlSourceDB" ? "lblSourceDBOptionString" : "lblDestDBOptionString");
  AText->setWordWrap(true);
  AText->setTextFormat(Qt::PlainText);
  AText->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(AType);
  layout->addWidget(AText);
  return panel;
}

TFileNameEdit* FileEdit(const QString& AName, QWidget* AParent) {
  auto* edit = new TFileNameEdit(AParent);
  edit->setObjectName(AName);
  edit->SaveDialog = true;
  return edit;
}

QLabel* Caption(const QString& AName, const QString& ACaption, TFileNameEdit* ABuddy, QWidget* AParent) {
  auto* label = new QLabel(ACaption, AParent);
  label->setObjectName(AName);
  label->setBuddy(ABuddy);
  ABuddy->SetCaption(ACaption);
  return label;
}

}  // namespace

TLogonBatchFileCreateDlg::TLogonBatchFileCreateDlg(QWidget* AOwner) : TBatchFileCreateDlg(AOwner) {
  setObjectName(QStringLiteral("LogonBatchFileCreateDlg"));
  setWindowTitle(QStringLiteral("Create Batch File"));
  SetFormColor(this, CreamColor);

  // FormCreate: the options and the task list window.
  SetOptions(std::make_unique<TLogonBatchOptions>());
  FTaskListForm = new TTaskListForm(this);

  auto* logons = new QFrame(this);
  logons->setObjectName(QStringLiteral("pnlDBs"));
  logons->setFrameShape(QFrame::StyledPanel);
  logons->setFrameShadow(QFrame::Sunken);
  pnlSourceDB = LogonPanel("pnlSourceDB", "Source DB", lblSourceDBType, lblSourceDBOptionString, logons);
  pnlDestDB = LogonPanel("pnlDestDB", "Target DB", lblDestDBType, lblDestDBOptionString, logons);
  auto* logonLayout = new QVBoxLayout(logons);
  logonLayout->addWidget(pnlSourceDB);
  logonLayout->addWidget(pnlDestDB);

  edtSessionFile = FileEdit(QStringLiteral("edtSessionFile"), this);
  edtSessionFile->SaveDialog = false;
  edtLogFile = FileEdit(QStringLiteral("edtLogFile"), this);
  edtLogFile->DefaultExt = QStringLiteral("log");
  // A command-line run appends to its log.
  edtLogFile->ConfirmOverwrite = false;
  edtBatchFile = FileEdit(QStringLiteral("edtBatchFile"), this);
  edtBatchFile->DefaultExt = BatchFileExt;
  edtBatchFile->Filter = BatchFileFilter;
  lblSessionFile = Caption(QStringLiteral("lblSessionFile"), QStringLiteral("Session File"), edtSessionFile, this);
  lblLogFile = Caption(QStringLiteral("lblLogFile"), QStringLiteral("Log File"), edtLogFile, this);
  lblBatchFile = Caption(QStringLiteral("lblBatchFile"), QStringLiteral("Batch File"), edtBatchFile, this);
  auto* files = new QGridLayout;
  files->addWidget(lblSessionFile, 0, 0);
  files->addWidget(edtSessionFile, 0, 1);
  files->addWidget(lblLogFile, 1, 0);
  files->addWidget(edtLogFile, 1, 1);
  files->addWidget(lblBatchFile, 2, 0);
  files->addWidget(edtBatchFile, 2, 1);
  files->setColumnStretch(1, 1);

  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnScheduleTask = new QPushButton(QStringLiteral("Create && Schedule Task"), this);
  btnScheduleTask->setObjectName(QStringLiteral("btnScheduleTask"));
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnScheduleTask);
  buttons->addWidget(btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(logons);
  layout->addLayout(files);
  layout->addStretch();
  layout->addLayout(buttons);
  setTabOrder(edtSessionFile, edtLogFile);
  setTabOrder(edtLogFile, edtBatchFile);
  setTabOrder(edtBatchFile, btnOK);
  setTabOrder(btnOK, btnScheduleTask);
  setTabOrder(btnScheduleTask, btnCancel);

  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnScheduleTask, &QPushButton::clicked, this, [this] { btnScheduleTaskClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    Created = false;
    reject();
  });
  resize(620, 360);
}

TLogonBatchFileCreateDlg::~TLogonBatchFileCreateDlg() = default;

TLogonBatchOptions* TLogonBatchFileCreateDlg::LogonOptions() const {
  return static_cast<TLogonBatchOptions*>(Options());
}

bool TLogonBatchFileCreateDlg::Execute() {
  const TLogonBatchOptions& options = *LogonOptions();
  if (!options.SourceDBType().isEmpty()) lblSourceDBType->setText(options.SourceDBType() + " (Source DB)");
  if (!options.TargetDBType().isEmpty()) lblDestDBType->setText(options.TargetDBType() + " (Target DB)");
  lblSourceDBOptionString->setText(options.SourceLogonText());
  lblDestDBOptionString->setText(options.TargetLogonText());
  exec();
  return Created;
}

bool TLogonBatchFileCreateDlg::WriteFiles() {
  CopyFileNames();
  if (!Options()->Validate()) {
    ShowMessageBox(Options()->ErrorText);
    return false;
  }
  Options()->WriteBatchFile();
  return true;
}

void TLogonBatchFileCreateDlg::btnOKClick() {
  if (!WriteFiles()) return;
  ShowMessageBox("File " + Options()->BatchFile + " Created.");
  Created = true;
  // Shown as text here: the desktop's handler for a runnable script may run
  // it.
  TFileViewerForm viewer(this);
  viewer.ViewFile(Options()->BatchFile);
  accept();
}

void TLogonBatchFileCreateDlg::btnScheduleTaskClick() {
  if (!WriteFiles()) return;
  FTaskListForm->NewTask(Options()->BatchFile);
  FTaskListForm->exec();
  Created = true;
  accept();
}
