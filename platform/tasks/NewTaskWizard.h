#pragma once
// The new-task wizard of the scheduled tasks: the task's name and the
// program it runs, when it runs, and a last page that shows the crontab
// entry it makes. Opened preset with a program for a new task, or with an
// existing task to edit it. The wizard only collects the task; the task
// list window writes it.

#include <QWizard>

#include "platform/tasks/Crontab.h"
#include "platform/tasks/TaskSchedule.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimeEdit;
class TFileNameEdit;

class TNewTaskWizard : public QWizard {
  Q_OBJECT

 public:
  explicit TNewTaskWizard(QWidget* AOwner = nullptr);

  // A new task running AProgram, named after the program's file.
  void SetProgram(const QString& AProgram);
  // Edits ATask: its name, program and schedule shown.
  void SetTask(const TScheduledTask& ATask);
  // The task as the pages hold it.
  TScheduledTask Task() const;
  TTaskSchedule Schedule() const;

  // Page 1.
  QLineEdit* edtTaskName;
  TFileNameEdit* edtProgram;
  // Page 2.
  QComboBox* cbbRunKind;
  QLabel* lblTime;
  QTimeEdit* edtTime;
  QLabel* lblWeekDays;
  QList<QCheckBox*> chkWeekDays;  // Monday first, Sunday last
  QLabel* lblDayOfMonth;
  QSpinBox* edtDayOfMonth;
  QLabel* lblFields;
  QLineEdit* edtFields;
  // Page 3.
  QLabel* lblSummary;

 private:
  class TTaskPage;

  void ShowScheduleControls();
  void SetSchedule(const TTaskSchedule& ASchedule);
  // The check of the page being left; false after its message.
  bool CheckTaskPage();
  bool CheckSchedulePage();
  void FillSummary();
};
