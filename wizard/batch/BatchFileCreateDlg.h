#pragma once
// The base of the batch-file dialogs: the session file, the log file and
// the batch file named in three file-name edits, copied into the dialog's
// batch options. A session file given by the caller proposes the other two
// names beside it; one chosen in the dialog does not.

#include <QDialog>
#include <memory>

#include "wizard/batch/BatchOptions.h"

class QLabel;
class TFileNameEdit;

class TBatchFileCreateDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TBatchFileCreateDlg(QWidget* AOwner = nullptr);
  ~TBatchFileCreateDlg() override;

  // Shows the dialog modally; true when a batch file was made.
  virtual bool Execute() = 0;

  // "task" (in any case) turns the session file into a task file.
  void SetKind(const QString& AKind);
  // The session-file edit, then the two proposed names.
  void SetSessionFile(const QString& AFileName);
  // The log and batch file names: the session file's with ".log" and ".sh".
  void DeriveFileNames();

  TBatchOptions* Options() const { return FOptions.get(); }
  bool Created = false;

  QLabel* lblSessionFile = nullptr;
  TFileNameEdit* edtSessionFile = nullptr;
  TFileNameEdit* edtLogFile = nullptr;
  TFileNameEdit* edtBatchFile = nullptr;

 protected:
  // The three edits' names into the options.
  void CopyFileNames();
  void SetOptions(std::unique_ptr<TBatchOptions> AOptions) { FOptions = std::move(AOptions); }

 private:
  std::unique_ptr<TBatchOptions> FOptions;
};

// The extension a batch file is proposed with, and its filter.
inline const QString BatchFileExt = QStringLiteral("sh");
inline const QString BatchFileFilter = QStringLiteral("Batch files (*.sh)|*.sh");
