#include "platform/tasks/TaskListForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/runtime/Exception.h"
#include "platform/tasks/NewTaskWizard.h"
#include "platform/tasks/TaskRun.h"
#include "platform/tasks/TaskSchedule.h"
#include "platform/widgets/FormColors.h"
#include "platform/widgets/FormPosition.h"
#include "platform/widgets/MessageBoxes.h"

namespace {

const QString TaskGoneText = QStringLiteral("The task is no longer in the crontab; the list is read again.");

QPushButton* Button(const QString& AName, const QString& ACaption, QWidget* AParent) {
  auto* button = new QPushButton(ACaption, AParent);
  button->setObjectName(AName);
  return button;
}

}  // namespace

TTaskListForm::TTaskListForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("TaskListForm"));
  setWindowTitle(QStringLiteral("Task Scheduler"));
  SetFormColor(this, CreamColor);
  grdTasks = new QTableWidget(0, 3, this);
  grdTasks->setObjectName(QStringLiteral("grdTasks"));
  grdTasks->setAccessibleName(QStringLiteral("Scheduled tasks"));
  grdTasks->setHorizontalHeaderLabels({"Name", "When", "Program"});
  grdTasks->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdTasks->setSelectionMode(QAbstractItemView::SingleSelection);
  grdTasks->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdTasks->verticalHeader()->hide();
  grdTasks->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  grdTasks->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  grdTasks->horizontalHeader()->setStretchLastSection(true);
  btnNew = Button(QStringLiteral("btnNew"), QStringLiteral("&New Task..."), this);
  btnEdit = Button(QStringLiteral("btnEdit"), QStringLiteral("&Edit..."), this);
  btnRun = Button(QStringLiteral("btnRun"), QStringLiteral("&Run Now"), this);
  btnDelete = Button(QStringLiteral("btnDelete"), QStringLiteral("&Delete"), this);
  btnRefresh = Button(QStringLiteral("btnRefresh"), QStringLiteral("Re&fresh"), this);
  btnClose = Button(QStringLiteral("btnClose"), QStringLiteral("Close"), this);
  btnClose->setDefault(true);
  lblRunStatus = new QLabel(this);
  lblRunStatus->setObjectName(QStringLiteral("lblRunStatus"));
  lblRunStatus->setWordWrap(true);
  lblRunStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {btnNew, btnEdit, btnRun, btnDelete, btnRefresh}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grdTasks, 1);
  layout->addWidget(lblRunStatus);
  layout->addLayout(buttons);

  connect(btnNew, &QPushButton::clicked, this, [this] { NewTask(QString()); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditTask(CurrentRow()); });
  connect(btnRun, &QPushButton::clicked, this, [this] { RunTask(CurrentRow()); });
  connect(btnDelete, &QPushButton::clicked, this, [this] {
    const int row = CurrentRow();
    if (row >= 0 && AskYesNo("Delete the task \"" + FTasks[row].Name + "\"?")) DeleteTask(row);
  });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(grdTasks, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(grdTasks, &QTableWidget::cellDoubleClicked, this, [this](int ARow) { EditTask(ARow); });
  resize(720, 360);
  PlaceOverOpener(this);
  UpdateButtons();
}

void TTaskListForm::Refresh() {
  FTasks.clear();
  try {
    TCrontab crontab;
    crontab.Load();
    FTasks = crontab.Tasks();
  } catch (const Exception& e) {
    ShowMessageBox(e.Message());
  }
  grdTasks->setRowCount(int(FTasks.size()));
  for (int row = 0; row < FTasks.size(); ++row) {
    const TScheduledTask& task = FTasks[row];
    const QString program = task.Program.isEmpty() ? task.Command : task.Program;
    const QStringList cells = {task.Name, TTaskSchedule::FromCronFields(task.Schedule).Describe(), program};
    for (int col = 0; col < cells.size(); ++col) grdTasks->setItem(row, col, new QTableWidgetItem(cells[col]));
  }
  if (!FTasks.isEmpty()) grdTasks->selectRow(0);
  UpdateButtons();
}

void TTaskListForm::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  if (!AEvent->spontaneous()) Refresh();
}

bool TTaskListForm::ChangeCrontab(const std::function<bool(TCrontab&)>& AChange) {
  bool changed = false;
  try {
    TCrontab crontab;
    crontab.Load();
    if (AChange(crontab)) {
      crontab.Save();
      changed = true;
    } else {
      ShowMessageBox(TaskGoneText);
    }
  } catch (const Exception& e) {
    ShowMessageBox(e.Message());
  }
  Refresh();
  return changed;
}

bool TTaskListForm::NewTask(const QString& AProgram) {
  TNewTaskWizard wizard(this);
  wizard.SetProgram(AProgram);
  if (wizard.exec() != QDialog::Accepted) return false;
  const TScheduledTask task = wizard.Task();
  return ChangeCrontab([&](TCrontab& ACrontab) {
    ACrontab.AddTask(task);
    return true;
  });
}

bool TTaskListForm::EditTask(int ARow) {
  if (ARow < 0 || ARow >= FTasks.size()) return false;
  const TScheduledTask old = FTasks[ARow];
  TNewTaskWizard wizard(this);
  wizard.SetTask(old);
  if (wizard.exec() != QDialog::Accepted) return false;
  const TScheduledTask task = wizard.Task();
  return ChangeCrontab([&](TCrontab& ACrontab) { return ACrontab.UpdateTask(old, task); });
}

bool TTaskListForm::RunTask(int ARow) {
  if (ARow < 0 || ARow >= FTasks.size()) return false;
  const QString name = FTasks[ARow].Name;
  QString error;
  TTaskRun* run = TTaskRun::Start(FTasks[ARow], error);
  if (!run) {
    ShowMessageBox("Can not start the task \"" + name + "\": " + error);
    return false;
  }
  const QString log = run->LogFile();
  lblRunStatus->setText("The task \"" + name + "\" has started; its log: " + log);
  connect(run, &TTaskRun::Finished, this, [this, name, log](int AExitCode) {
    lblRunStatus->setText("The task \"" + name + "\" has ended with exit status " + QString::number(AExitCode) +
                          (AExitCode == 0 ? QString() : QStringLiteral(" (failed)")) + "; its log: " + log);
  });
  return true;
}

bool TTaskListForm::DeleteTask(int ARow) {
  if (ARow < 0 || ARow >= FTasks.size()) return false;
  const TScheduledTask task = FTasks[ARow];
  return ChangeCrontab([&](TCrontab& ACrontab) { return ACrontab.DeleteTask(task); });
}

int TTaskListForm::CurrentRow() const {
  const QList<QTableWidgetSelectionRange> ranges = grdTasks->selectedRanges();
  return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void TTaskListForm::UpdateButtons() {
  const bool chosen = CurrentRow() >= 0;
  btnEdit->setEnabled(chosen);
  btnRun->setEnabled(chosen);
  btnDelete->setEnabled(chosen);
}
