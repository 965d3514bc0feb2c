#pragma once
// The "Create Batch File" dialog: both sides' logons shown (passwords
// masked), the session, log and batch file names, and OK, which writes the
// logons into the session file and the batch file and shows the batch
// file as text in the program's own viewer (never through the desktop,
// which may run a script), or "Create && Schedule Task", which then opens
// the task list with the new-task wizard preset with the batch file.

#include "wizard/batch/BatchFileCreateDlg.h"

class QFrame;
class QPushButton;
class TLogonBatchOptions;
class TTaskListForm;

class TLogonBatchFileCreateDlg : public TBatchFileCreateDlg {
  Q_OBJECT

 public:
  explicit TLogonBatchFileCreateDlg(QWidget* AOwner = nullptr);
  ~TLogonBatchFileCreateDlg() override;

  // The logon labels filled from the options, then shown modally.
  bool Execute() override;

  TLogonBatchOptions* LogonOptions() const;
  TTaskListForm* TaskListForm() const { return FTaskListForm; }

  QFrame* pnlSourceDB;
  QLabel* lblSourceDBType;
  QLabel* lblSourceDBOptionString;
  QFrame* pnlDestDB;
  QLabel* lblDestDBType;
  QLabel* lblDestDBOptionString;
  QLabel* lblLogFile;
  QLabel* lblBatchFile;
  QPushButton* btnOK;
  QPushButton* btnScheduleTask;
  QPushButton* btnCancel;

 private:
  // The names copied and checked, then everything written; false after
  // the check's message.
  bool WriteFiles();
  void btnOKClick();
  void btnScheduleTaskClick();

  TTaskListForm* FTaskListForm;  // a child of the dialog
};
