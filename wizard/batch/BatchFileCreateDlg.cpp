/*
 * Shared part of the batch-file dialogs: proposes the log and batch names from the session file
 * and copies all three names into the options. The label, edits and options start as null, so a
 * derived dialog must set them before these methods are used.
 */
#include "wizard/batch/BatchFileCreateDlg.h"

#include <QLabel>

#include "platform/runtime/SysUtils.h"
#include "platform/widgets/FileNameEdit.h"
#include "platform/widgets/FormPosition.h"

TBatchFileCreateDlg::TBatchFileCreateDlg(QWidget* AOwner) : QDialog(AOwner) {
  PlaceOverOpener(this);
}

TBatchFileCreateDlg::~TBatchFileCreateDlg() = default;

void TBatchFileCreateDlg::SetKind(const QString& AKind) {
  // Other kinds change nothing, so a dialog once set to "task" stays so.
  if (LowerCase(AKind) != "task") return;
  lblSessionFile->setText(QStringLiteral("Task File"));
  Options()->Kind = QStringLiteral("task");
}

void TBatchFileCreateDlg::SetSessionFile(const QString& AFileName) {
  edtSessionFile->SetFileName(AFileName);
  DeriveFileNames();
}

void TBatchFileCreateDlg::DeriveFileNames() {
  const QString session = edtSessionFile->FileName();
  // The extension is cut off with its dot: "/tmp/a.uld" gives "/tmp/a", then "/tmp/a.log" and
  // "/tmp/a.sh". A name without an extension is used whole.
  const QString stem = session.left(session.size() - ExtractFileExt(session).size());
  edtLogFile->SetFileName(stem + ".log");
  edtBatchFile->SetFileName(stem + "." + BatchFileExt);
}

void TBatchFileCreateDlg::CopyFileNames() {
  Options()->SessionFile = edtSessionFile->FileName();
  Options()->LogFile = edtLogFile->FileName();
  Options()->BatchFile = edtBatchFile->FileName();
}
