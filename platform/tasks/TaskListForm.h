#pragma once
// The "Task Scheduler" window: the program's own scheduled tasks in the
// user's crontab, listed with their name, when they run and what they run;
// a new task through the new-task wizard, and the chosen task edited, run
// now (the status line says that it started, and when it ends, its exit
// status; both name its log file) or deleted. The list is read from the crontab whenever the window
// opens; each change rereads the crontab first and writes it back whole, so
// lines that other programs or the user wrote stay as they were.

#include <QDialog>
#include <QList>
#include <functional>

#include "platform/tasks/Crontab.h"

class QLabel;
class QPushButton;
class QShowEvent;
class QTableWidget;

class TTaskListForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTaskListForm(QWidget* AOwner = nullptr);

  // Rereads the crontab; a failure is shown and leaves the list empty.
  void Refresh();
  // Runs the new-task wizard preset with AProgram; true when a task was
  // written (the list is then refreshed).
  bool NewTask(const QString& AProgram);
  // The task of the list row: the wizard preset with it, then the changes
  // written; true when they were.
  bool EditTask(int ARow);
  // Starts the task of the row (TaskRun.h); false, after the message, when
  // it could not be started.
  bool RunTask(int ARow);
  // After the user's Yes.
  bool DeleteTask(int ARow);

  const QList<TScheduledTask>& Tasks() const { return FTasks; }

  QTableWidget* grdTasks;
  QPushButton* btnNew;
  QPushButton* btnEdit;
  QPushButton* btnRun;
  QPushButton* btnDelete;
  QPushButton* btnRefresh;
  QPushButton* btnClose;
  QLabel* lblRunStatus;

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  // Loads, lets AChange alter the crontab, saves; false (after the
  // message) when AChange answers false or reading or writing fails.
  bool ChangeCrontab(const std::function<bool(TCrontab&)>& AChange);
  int CurrentRow() const;
  void UpdateButtons();

  QList<TScheduledTask> FTasks;
};
