#include "wizard/saving/SessionSaveDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/FileUtil.h"
#include "foundation/SystemUtil.h"
#include "platform/runtime/SysUtils.h"
#include "platform/widgets/FileNameEdit.h"
#include "platform/widgets/FormColors.h"
#include "platform/widgets/FormPosition.h"
#include "platform/widgets/MessageBoxes.h"

QString SessionFolder() {
  const QString folder = GetMyDocumentsDir() + "/Tandrel";
  // Made for the user alone; one that is already there keeps its rights.
  QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return folder;
}

TSessionSaveDlg::TSessionSaveDlg(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("SessionSaveDlg"));
  setWindowTitle(QStringLiteral("Save Session"));
  SetFormColor(this, CreamColor);
  lblSessionDesc = new QLabel(this);
  lblSessionDesc->setObjectName(QStringLiteral("lblSessionDesc"));
  lblSessionDesc->setWordWrap(true);
  lblSessionDesc->setTextFormat(Qt::PlainText);
  edtSessionFile = new TFileNameEdit(this);
  edtSessionFile->setObjectName(QStringLiteral("edtSessionFile"));
  edtSessionFile->SaveDialog = true;
  edtSessionFile->SetCaption(QStringLiteral("Session File"));
  lblSessionFile = new QLabel(QStringLiteral("Session File"), this);
  lblSessionFile->setObjectName(QStringLiteral("lblSessionFile"));
  lblSessionFile->setBuddy(edtSessionFile);
  btnSave = new QPushButton(QStringLiteral("OK"), this);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnSave->setDefault(true);
  btnBatch = new QPushButton(QStringLiteral("Save && Make Batch File"), this);
  btnBatch->setObjectName(QStringLiteral("btnBatch"));
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* file = new QHBoxLayout;
  file->addWidget(lblSessionFile);
  file->addWidget(edtSessionFile, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnSave);
  buttons->addWidget(btnBatch);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblSessionDesc);
  layout->addLayout(file);
  layout->addStretch();
  layout->addLayout(buttons);

  connect(btnSave, &QPushButton::clicked, this, [this] {
    if (!CheckSessionFile()) return;
    Saved = true;
    accept();
  });
  connect(btnBatch, &QPushButton::clicked, this, [this] {
    if (!CheckSessionFile()) return;
    MakeBatch = true;
    Saved = true;
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    Saved = false;
    reject();
  });
  resize(560, 170);
  PlaceOverOpener(this);
}

bool TSessionSaveDlg::Execute() {
  exec();
  return Saved;
}

bool TSessionSaveDlg::CheckSessionFile() {
  QString name = edtSessionFile->FileName();
  if (Trim(name).isEmpty()) {
    ShowMessageBox(QStringLiteral("Please choose/enter Sessoin file."));
    edtSessionFile->setFocus();
    return false;
  }
  if (QFileInfo(name).fileName() == name) name = SessionFolder() + "/" + QString(name).replace(' ', '_');
  if (ExtractFileExt(name).isEmpty()) name += "." + edtSessionFile->DefaultExt;
  edtSessionFile->SetFileName(name);
  if (QFileInfo::exists(name)) return true;
  const QString error = GetFileWriteError(name);
  if (error.isEmpty()) return true;
  ShowMessageBox("Can not create Session file \"" + name + "\": " + error + ", please select another file.");
  edtSessionFile->setFocus();
  return false;
}
