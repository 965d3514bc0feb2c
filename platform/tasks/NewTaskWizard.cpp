#include "platform/tasks/NewTaskWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWizardPage>
#include <functional>
#include <tuple>

#include "platform/widgets/FileNameEdit.h"
#include "platform/widgets/FormPosition.h"
#include "platform/widgets/MessageBoxes.h"

// A page whose leaving is checked, and whose entering fills it, by the
// wizard.
class TNewTaskWizard::TTaskPage : public QWizardPage {
 public:
  std::function<bool()> Check;
  std::function<void()> Enter;
  bool validatePage() override { return !Check || Check(); }
  void initializePage() override {
    if (Enter) Enter();
  }
};

namespace {

// The run kinds in the order of TTaskSchedule::TKind.
const QStringList RunKinds = {"Daily", "Weekly", "Monthly", "Hourly", "Custom (crontab time fields)"};

// Monday first, as a week is shown; the days' crontab numbers.
const int WeekDayOrder[] = {1, 2, 3, 4, 5, 6, 0};

QLabel* BuddyLabel(const QString& ACaption, QWidget* AControl, QWidget* AParent) {
  auto* label = new QLabel(ACaption, AParent);
  label->setBuddy(AControl);
  AControl->setAccessibleName(QString(ACaption).remove('&'));
  return label;
}

}  // namespace

TNewTaskWizard::TNewTaskWizard(QWidget* AOwner) : QWizard(AOwner) {
  setObjectName(QStringLiteral("NewTaskWizard"));
  setWindowTitle(QStringLiteral("New Task"));
  setWizardStyle(QWizard::ClassicStyle);
  setOption(QWizard::NoBackButtonOnStartPage);

  auto* taskPage = new TTaskPage;
  taskPage->setTitle(QStringLiteral("Task"));
  taskPage->setSubTitle(QStringLiteral("Name the task and choose the program it runs."));
  edtTaskName = new QLineEdit(taskPage);
  edtTaskName->setObjectName(QStringLiteral("edtTaskName"));
  edtProgram = new TFileNameEdit(taskPage);
  edtProgram->setObjectName(QStringLiteral("edtProgram"));
  edtProgram->Filter = QStringLiteral("Batch files (*.sh)|*.sh|All files (*)|*");
  auto* taskForm = new QFormLayout(taskPage);
  taskForm->addRow(BuddyLabel(QStringLiteral("Task &Name"), edtTaskName, taskPage), edtTaskName);
  taskForm->addRow(BuddyLabel(QStringLiteral("&Program"), edtProgram, taskPage), edtProgram);
  edtProgram->SetCaption(QStringLiteral("&Program"));
  taskPage->Check = [this] { return CheckTaskPage(); };
  addPage(taskPage);

  auto* schedulePage = new TTaskPage;
  schedulePage->setTitle(QStringLiteral("Schedule"));
  schedulePage->setSubTitle(QStringLiteral("Choose when the task runs."));
  cbbRunKind = new QComboBox(schedulePage);
  cbbRunKind->setObjectName(QStringLiteral("cbbRunKind"));
  cbbRunKind->addItems(RunKinds);
  edtTime = new QTimeEdit(QTime(2, 0), schedulePage);
  edtTime->setObjectName(QStringLiteral("edtTime"));
  edtTime->setDisplayFormat(QStringLiteral("HH:mm"));
  auto* days = new QWidget(schedulePage);
  auto* daysLayout = new QHBoxLayout(days);
  daysLayout->setContentsMargins(0, 0, 0, 0);
  for (int day : WeekDayOrder) {
    auto* box = new QCheckBox(WeekDayName(day), days);
    box->setObjectName("chkWeekDay" + QString::number(day));
    daysLayout->addWidget(box);
    chkWeekDays.append(box);
  }
  daysLayout->addStretch();
  edtDayOfMonth = new QSpinBox(schedulePage);
  edtDayOfMonth->setObjectName(QStringLiteral("edtDayOfMonth"));
  edtDayOfMonth->setRange(1, 31);
  edtFields = new QLineEdit(schedulePage);
  edtFields->setObjectName(QStringLiteral("edtFields"));
  edtFields->setPlaceholderText(QStringLiteral("minute hour day-of-month month day-of-week"));
  auto* scheduleForm = new QFormLayout(schedulePage);
  scheduleForm->addRow(BuddyLabel(QStringLiteral("&Run"), cbbRunKind, schedulePage), cbbRunKind);
  lblTime = BuddyLabel(QStringLiteral("&Time"), edtTime, schedulePage);
  scheduleForm->addRow(lblTime, edtTime);
  lblWeekDays = BuddyLabel(QStringLiteral("&Days"), chkWeekDays.first(), schedulePage);
  scheduleForm->addRow(lblWeekDays, days);
  lblDayOfMonth = BuddyLabel(QStringLiteral("Day of &Month"), edtDayOfMonth, schedulePage);
  scheduleForm->addRow(lblDayOfMonth, edtDayOfMonth);
  lblFields = BuddyLabel(QStringLiteral("&Fields"), edtFields, schedulePage);
  scheduleForm->addRow(lblFields, edtFields);
  connect(cbbRunKind, &QComboBox::currentIndexChanged, this, [this] { ShowScheduleControls(); });
  schedulePage->Check = [this] { return CheckSchedulePage(); };
  addPage(schedulePage);

  auto* summaryPage = new TTaskPage;
  summaryPage->setTitle(QStringLiteral("Finish"));
  summaryPage->setSubTitle(QStringLiteral("The task is written to your crontab when you press Finish."));
  lblSummary = new QLabel(summaryPage);
  lblSummary->setObjectName(QStringLiteral("lblSummary"));
  lblSummary->setWordWrap(true);
  lblSummary->setTextFormat(Qt::PlainText);
  lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* summaryLayout = new QVBoxLayout(summaryPage);
  summaryLayout->addWidget(lblSummary);
  summaryLayout->addStretch();
  summaryPage->Enter = [this] { FillSummary(); };
  addPage(summaryPage);

  ShowScheduleControls();
  resize(560, 380);
  // Its owner, the task list, may not be shown (a batch file's "Create &&
  // Schedule Task" opens the wizard alone).
  PlaceOverOpener(this);
}

void TNewTaskWizard::SetProgram(const QString& AProgram) {
  edtProgram->SetFileName(AProgram);
  edtTaskName->setText(QFileInfo(AProgram).completeBaseName());
}

void TNewTaskWizard::SetTask(const TScheduledTask& ATask) {
  setWindowTitle(QStringLiteral("Edit Task"));
  edtTaskName->setText(ATask.Name);
  edtProgram->SetFileName(ATask.Program);
  SetSchedule(TTaskSchedule::FromCronFields(ATask.Schedule));
}

void TNewTaskWizard::SetSchedule(const TTaskSchedule& ASchedule) {
  cbbRunKind->setCurrentIndex(ASchedule.Kind);
  edtTime->setTime(ASchedule.Time);
  for (int i = 0; i < chkWeekDays.size(); ++i) chkWeekDays[i]->setChecked(ASchedule.WeekDays.contains(WeekDayOrder[i]));
  edtDayOfMonth->setValue(ASchedule.DayOfMonth);
  edtFields->setText(ASchedule.Kind == TTaskSchedule::Custom ? ASchedule.Fields : ASchedule.ToCronFields());
  ShowScheduleControls();
}

TTaskSchedule TNewTaskWizard::Schedule() const {
  TTaskSchedule schedule;
  schedule.Kind = TTaskSchedule::TKind(cbbRunKind->currentIndex());
  schedule.Time = edtTime->time();
  for (int day = 0; day <= 6; ++day)
    for (int i = 0; i < chkWeekDays.size(); ++i)
      if (WeekDayOrder[i] == day && chkWeekDays[i]->isChecked()) schedule.WeekDays.append(day);
  schedule.DayOfMonth = edtDayOfMonth->value();
  schedule.Fields = edtFields->text();
  return schedule;
}

TScheduledTask TNewTaskWizard::Task() const {
  TScheduledTask task;
  task.Name = edtTaskName->text().trimmed();
  // A path is taken as it is written: a blank at its end belongs to the
  // file's name.
  task.Program = edtProgram->FileName();
  task.Schedule = Schedule().ToCronFields();
  task.Command = TCrontab::CommandOf(task.Program);
  return task;
}

void TNewTaskWizard::ShowScheduleControls() {
  const auto kind = TTaskSchedule::TKind(cbbRunKind->currentIndex());
  const bool custom = kind == TTaskSchedule::Custom;
  lblTime->setText(kind == TTaskSchedule::Hourly ? QStringLiteral("Minute &past") : QStringLiteral("&Time"));
  edtTime->setDisplayFormat(kind == TTaskSchedule::Hourly ? QStringLiteral("mm") : QStringLiteral("HH:mm"));
  lblTime->setVisible(!custom);
  edtTime->setVisible(!custom);
  lblWeekDays->setVisible(kind == TTaskSchedule::Weekly);
  chkWeekDays.first()->parentWidget()->setVisible(kind == TTaskSchedule::Weekly);
  lblDayOfMonth->setVisible(kind == TTaskSchedule::Monthly);
  edtDayOfMonth->setVisible(kind == TTaskSchedule::Monthly);
  lblFields->setVisible(custom);
  edtFields->setVisible(custom);
}

bool TNewTaskWizard::CheckTaskPage() {
  if (edtTaskName->text().trimmed().isEmpty()) {
    ShowMessageBox(QStringLiteral("Please enter the task name."));
    edtTaskName->setFocus();
    return false;
  }
  if (edtProgram->FileName().trimmed().isEmpty()) {
    ShowMessageBox(QStringLiteral("Please choose the program the task runs."));
    edtProgram->setFocus();
    return false;
  }
  const TScheduledTask task = Task();
  for (const auto& [what, text, edit] : {std::tuple<QString, QString, QWidget*>{"The task name", task.Name, edtTaskName},
                                         {"The program path", task.Program, edtProgram}}) {
    const QString problem = TCrontab::LineProblem(what, text);
    if (problem.isEmpty()) continue;
    ShowMessageBox(problem);
    edit->setFocus();
    return false;
  }
  return true;
}

bool TNewTaskWizard::CheckSchedulePage() {
  const TTaskSchedule schedule = Schedule();
  if (schedule.Kind == TTaskSchedule::Weekly && schedule.WeekDays.isEmpty()) {
    ShowMessageBox(QStringLiteral("Please choose at least one day."));
    chkWeekDays.first()->setFocus();
    return false;
  }
  const QString problem =
      schedule.Kind == TTaskSchedule::Custom ? TTaskSchedule::FieldsProblem(schedule.Fields) : QString();
  if (!problem.isEmpty()) {
    ShowMessageBox(problem);
    edtFields->setFocus();
    return false;
  }
  return true;
}

void TNewTaskWizard::FillSummary() {
  const TScheduledTask task = Task();
  lblSummary->setText("Task: " + task.Name + "\nRuns: " + task.Program + "\nWhen: " + Schedule().Describe() +
                      "\n\nCrontab entry:\n" + task.Schedule + " " + task.Command);
}
