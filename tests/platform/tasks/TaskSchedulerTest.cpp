// The scheduled tasks over a fake crontab: the schedules the wizard offers
// as crontab time fields and back, the program's tagged entries among
// lines it must keep byte for byte, and the task list window with its
// new-task wizard driven through their controls.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

#include "platform/runtime/Exception.h"
#include "platform/runtime/KnownFolders.h"
#include "platform/tasks/Crontab.h"
#include "platform/tasks/NewTaskWizard.h"
#include "platform/tasks/TaskListForm.h"
#include "platform/tasks/TaskSchedule.h"
#include "platform/widgets/FileNameEdit.h"
#include "tests/support/FakeCrontab.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestEnv.h"

using ModalTest::TModalDriver;

namespace {

// Lines of other programs and of the user, with odd spacing, a CR, a "%",
// a byte that is not UTF-8 and a comment that looks like ours but has no
// entry below it.
const QByteArray ForeignLines =
    "# m h  dom mon dow   command\n"
    "# caf\351 \377\n"
    "MAILTO=\"\"\r\n"
    "0 5 * * 1 tar -zcf /var/backups/home.tgz /home/   # weekly\n"
    "\n"
    "  */10 * * * *   date +\\%H >> /tmp/clock\n"
    "# Tandrel task: left alone\n"
    "# not an entry\n";

QString ScriptThatTouches(const QString& AFile) {
  const QString script = TestEnv::NewTempDir() + "/touch it.sh";
  TestEnv::WriteFile(script, ("touch " + Process::SingleQuoted(AFile) + "\n").toUtf8());
  return script;
}

void Next(QWizard& AWizard) {
  QTest::mouseClick(AWizard.button(QWizard::NextButton), Qt::LeftButton);
}
void Finish(QWizard& AWizard) {
  QTest::mouseClick(AWizard.button(QWizard::FinishButton), Qt::LeftButton);
}

}  // namespace

TEST(TaskSchedule, KindsBecomeCrontabFieldsAndBack) {
  struct Case {
    const char* Name;
    TTaskSchedule Schedule;
    QString Fields;
    QString Description;
  };
  TTaskSchedule daily;
  daily.Time = QTime(3, 15);
  TTaskSchedule weekly;
  weekly.Kind = TTaskSchedule::Weekly;
  weekly.Time = QTime(6, 30);
  weekly.WeekDays = {0, 1, 3};
  TTaskSchedule monthly;
  monthly.Kind = TTaskSchedule::Monthly;
  monthly.Time = QTime(23, 59);
  monthly.DayOfMonth = 31;
  TTaskSchedule hourly;
  hourly.Kind = TTaskSchedule::Hourly;
  hourly.Time = QTime(0, 7);
  TTaskSchedule custom;
  custom.Kind = TTaskSchedule::Custom;
  custom.Fields = "*/5  9-17 * * 1-5";
  const Case cases[] = {
      {"daily", daily, "15 3 * * *", "Daily at 03:15"},
      {"weekly", weekly, "30 6 * * 0,1,3", "Weekly on Sun, Mon, Wed at 06:30"},
      {"monthly", monthly, "59 23 31 * *", "Monthly on day 31 at 23:59"},
      {"hourly", hourly, "7 * * * *", "Hourly at minute 7"},
      {"custom", custom, "*/5 9-17 * * 1-5", "*/5 9-17 * * 1-5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.Schedule.ToCronFields(), c.Fields) << c.Name;
    const TTaskSchedule back = TTaskSchedule::FromCronFields(c.Fields);
    EXPECT_EQ(back.Kind, c.Schedule.Kind) << c.Name;
    EXPECT_EQ(back.ToCronFields(), c.Fields) << c.Name;
    EXPECT_EQ(back.Describe(), c.Description) << c.Name;
  }
}

// Fields that cron would refuse (and with them the whole crontab) are
// refused before anything is written, naming the field and what is wrong.
TEST(TaskSchedule, FieldsAreCheckedAsCronReadsThem) {
  const struct {
    const char* Name;
    QString Fields;
    QString Problem;  // empty: cron reads them
  } cases[] = {
      {"every kind of item", "0,30 8-18/2 1,15 jan-Jun MON-fri", ""},
      {"steps over all values", "*/5 */3 */10 */2 */1", ""},
      {"the highest values", "59 23 31 12 7", ""},
      {"names alone", "0 0 * DEC sun", ""},
      {"letters", "a b c d e", "The minute field \"a\" is not valid: \"a\" is not a number from 0 to 59."},
      {"all out of range", "61 25 32 13 8",
       "The minute field \"61\" is not valid: \"61\" is not a number from 0 to 59."},
      {"hour 24", "0 24 * * *", "The hour field \"24\" is not valid: \"24\" is not a number from 0 to 23."},
      {"day 0", "0 0 0 * *", "The day-of-month field \"0\" is not valid: \"0\" is not a number from 1 to 31."},
      {"day 32 in a list", "0 0 1,32 * *",
       "The day-of-month field \"1,32\" is not valid: \"32\" is not a number from 1 to 31."},
      {"month 13", "0 0 * 13 *",
       "The month field \"13\" is not valid: \"13\" is neither a number from 1 to 12 nor a month's name (jan to "
       "dec)."},
      {"a month's full name", "0 0 * june *",
       "The month field \"june\" is not valid: \"june\" is neither a number from 1 to 12 nor a month's name (jan "
       "to dec)."},
      {"day of week 8 at a range's end", "0 0 * * 1-8",
       "The day-of-week field \"1-8\" is not valid: \"8\" is neither a number from 0 to 7 nor a day's name (sun to "
       "sat)."},
      {"a step of 0", "*/0 * * * *",
       "The minute field \"*/0\" is not valid: the step \"0\" is not a number from 1 to 59."},
      {"a step after a single value", "5/10 * * * *",
       "The minute field \"5/10\" is not valid: \"5/10\" is not \"*\", a value or a range (a step follows \"*\" or a "
       "range only)."},
      {"a backward range", "0 18-8 * * *", "The hour field \"18-8\" is not valid: the range \"18-8\" runs backwards."},
      {"an empty list item", "0 1,,2 * * *", "The hour field \"1,,2\" is not valid: its list has an empty item."},
      {"a negative number", "-5 * * * *",
       "The minute field \"-5\" is not valid: \"\" is not a number from 0 to 59."},
      {"a shell word", "0 0 1 1 $(x)",
       "The day-of-week field \"$(x)\" is not valid: \"$(x)\" is neither a number from 0 to 7 nor a day's name (sun "
       "to sat)."},
      {"four fields", "0 0 1 *", "The schedule is not five crontab time fields: 0 0 1 *"},
      {"a command behind", "0 0 1 1 * ; rm", "The schedule is not five crontab time fields: 0 0 1 1 * ; rm"},
  };
  for (const auto& c : cases) EXPECT_EQ(TTaskSchedule::FieldsProblem(c.Fields), c.Problem) << c.Name;
}

TEST(Crontab, CommandsQuoteTheProgramAndEscapePercent) {
  EXPECT_EQ(TCrontab::CommandOf("/home/u/run.sh"), "/bin/sh '/home/u/run.sh'");
  EXPECT_EQ(TCrontab::CommandOf("/home/u/it's 100%.sh"), "/bin/sh '/home/u/it'\"'\"'s 100'\\%'.sh'");
}

namespace {

// What cron makes of an entry's command (crontab(5)): a "%" ends the
// command (the rest goes to its standard input as lines) unless a
// backslash stands right before it, which is then dropped; a backslash
// escapes only that, and one backslash escapes the next character whatever
// it is, so "\\%" is a backslash and an ending "%".
QString CronHandsToTheShell(const QString& ACommandField, QString* AInput = nullptr) {
  QString command;
  for (qsizetype i = 0; i < ACommandField.size(); ++i) {
    const QChar c = ACommandField[i];
    if (c == '\\' && i + 1 < ACommandField.size()) {
      const QChar next = ACommandField[++i];
      command += next == '%' ? QString(next) : QString(c) + next;
    } else if (c == '%') {
      if (AInput) *AInput = ACommandField.mid(i + 1).replace('%', '\n');
      return command;
    } else {
      command += c;
    }
  }
  return command;
}

// The command field of a crontab entry: what follows its five time fields.
QString CommandField(const QString& AEntry) {
  static const QRegularExpression entry(QStringLiteral("^\\s*(?:\\S+\\s+){5}(.*)$"));
  return entry.match(AEntry).captured(1);
}

}  // namespace

// A program's path comes back exactly, through cron's percent rule and the
// shell's quoting: the entry runs the file of that very name.
TEST(Crontab, EveryPathComesBackExactlyThroughCronAndTheShell) {
  const QString folder = TestEnv::NewTempDir();
  const QString ran = folder + "/ran";
  const QString names[] = {
      "plain.sh",   "a\\%b.sh",   "100%.sh",      "%%", "x%",          "a\\\\%b",    "back\\",
      "it's.sh",    "a\\'%b",     "\"quoted\" x", "$(touch pwned)", "`id`; x", "tab\there", "*  * .sh",
      "\\%\\%'%'", "caf\u00e9 \u043c\u0438\u0440",
  };
  CrontabTest::TFakeCrontab fake;
  for (const QString& name : names) {
    const QString path = folder + "/" + name;
    TestEnv::WriteFile(path, ("printf '%s' \"$0\" > " + Process::SingleQuoted(ran) + "\n").toUtf8());
    QFile::remove(ran);

    TCrontab crontab;
    crontab.SetBytes({});
    crontab.AddTask({"t", "0 2 * * *", path, ""});
    crontab.Save();
    const QStringList lines = QString::fromUtf8(fake.Read()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << name.toStdString();
    QString input;
    const QString command = CronHandsToTheShell(CommandField(lines[1]), &input);
    EXPECT_EQ(input, "") << name.toStdString() << ": cron cuts " << lines[1].toStdString();
    QProcess shell;
    shell.start("/bin/sh", {"-c", command});
    ASSERT_TRUE(shell.waitForFinished(10000));
    EXPECT_EQ(shell.exitCode(), 0) << name.toStdString() << ": " << shell.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(TestEnv::ReadFile(ran)), path) << lines[1].toStdString();

    TCrontab again;
    again.Load();
    ASSERT_EQ(again.Tasks().size(), 1) << name.toStdString();
    EXPECT_EQ(again.Tasks().first().Program, path) << name.toStdString();
    EXPECT_EQ(again.Tasks().first().Command, command) << name.toStdString();
  }
  EXPECT_FALSE(QFile::exists(folder + "/pwned"));
}

// No name, schedule or program adds a line to the crontab: what a crontab
// line cannot carry is refused with its reason, and nothing is changed.
TEST(Crontab, NoTaskFieldCanAddALine) {
  const TScheduledTask good{"nightly", "0 2 * * *", "/home/u/run.sh", ""};
  const struct {
    const char* Name;
    TScheduledTask Task;
    QString Reason;
  } cases[] = {
      {"program with LF", {"n", "0 2 * * *", "/j/inj\n* * * * * touch PWNED\n#x.sh", ""},
       "The program path holds a line break, which a crontab entry cannot carry."},
      {"program with CR", {"n", "0 2 * * *", "/j/a\rb.sh", ""},
       "The program path holds a line break, which a crontab entry cannot carry."},
      {"program with a zero", {"n", "0 2 * * *", QString("/j/a") + QChar(0) + "b.sh", ""},
       "The program path holds a zero character, which a crontab entry cannot carry."},
      {"name with LF", {"n\n* * * * * touch PWNED", "0 2 * * *", "/x.sh", ""},
       "The task name holds a line break, which a crontab entry cannot carry."},
      {"name with CR", {"n\r", "0 2 * * *", "/x.sh", ""},
       "The task name holds a line break, which a crontab entry cannot carry."},
      {"schedule with LF", {"n", "* * *\n* *", "/x.sh", ""},
       "The schedule holds a line break, which a crontab entry cannot carry."},
      {"schedule that is no five fields", {"n", "* * * * * touch PWNED", "/x.sh", ""},
       "The schedule is not five crontab time fields: * * * * * touch PWNED"},
  };
  CrontabTest::TFakeCrontab fake;
  fake.Write(ForeignLines);
  TCrontab crontab;
  crontab.Load();
  crontab.AddTask(good);
  const QByteArray before = crontab.Bytes();
  for (const auto& c : cases) {
    EXPECT_EQ(TCrontab::EntryProblem(c.Task), c.Reason) << c.Name;
    try {
      crontab.AddTask(c.Task);
      ADD_FAILURE() << c.Name << ": added";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Reason) << c.Name;
    }
    EXPECT_THROW(crontab.UpdateTask(crontab.Tasks().first(), c.Task), Exception) << c.Name;
    EXPECT_EQ(crontab.Bytes(), before) << c.Name;
  }
  EXPECT_EQ(TCrontab::EntryProblem(good), "");
  EXPECT_EQ(fake.Read(), ForeignLines) << "nothing saved";
}

TEST(Crontab, AddsAndDeletesItsOwnEntriesAndKeepsEveryOtherLine) {
  CrontabTest::TFakeCrontab fake;
  fake.Write(ForeignLines);
  TCrontab crontab;
  crontab.Load();
  EXPECT_TRUE(crontab.Tasks().isEmpty()) << "a tag without an entry below it is no task";

  TScheduledTask task;
  task.Name = "nightly copy";
  task.Schedule = "0 2 * * *";
  task.Program = "/data/$(x) 50%/run.sh";
  crontab.AddTask(task);
  crontab.Save();
  EXPECT_EQ(fake.Read(), ForeignLines + "# Tandrel task: nightly copy\n0 2 * * * /bin/sh '/data/$(x) 50'\\%'/run.sh'\n");

  TCrontab again;
  again.Load();
  ASSERT_EQ(again.Tasks().size(), 1);
  const TScheduledTask read = again.Tasks().first();
  EXPECT_EQ(read.Name, "nightly copy");
  EXPECT_EQ(read.Schedule, "0 2 * * *");
  EXPECT_EQ(read.Program, task.Program);
  EXPECT_EQ(read.Command, "/bin/sh '/data/$(x) 50'%'/run.sh'") << "as cron hands it to the shell";
  EXPECT_TRUE(again.DeleteTask(read));
  EXPECT_FALSE(again.DeleteTask(read));
  again.Save();
  EXPECT_EQ(fake.Read(), ForeignLines);
}

// Entries that earlier versions wrote (the "%" escaped inside the quotes)
// still name their program; a command that is not of the program's form,
// or that cron cuts at a bare "%", names none and shows as cron runs it.
TEST(Crontab, ReadsTheProgramOfEarlierEntriesAndOfNoOther) {
  const struct {
    const char* Name;
    QByteArray Entry;
    QString Program;
    QString Command;
  } cases[] = {
      {"earlier form", "0 2 * * * /bin/sh '/data/50\\%/run.sh'", "/data/50%/run.sh", "/bin/sh '/data/50%/run.sh'"},
      {"this form", "0 2 * * * /bin/sh '/data/50'\\%'/run.sh'", "/data/50%/run.sh", "/bin/sh '/data/50'%'/run.sh'"},
      {"cut by cron", "0 2 * * * /bin/sh '/data/50%/run.sh'", "", "/bin/sh '/data/50"},
      {"another command", "0 2 * * * /bin/sh '/x.sh'; rm -rf ~", "", "/bin/sh '/x.sh'; rm -rf ~"},
      {"unquoted", "0 2 * * * /bin/sh /x.sh", "", "/bin/sh /x.sh"},
  };
  CrontabTest::TFakeCrontab fake;
  for (const auto& c : cases) {
    fake.Write("# Tandrel task: t\n" + c.Entry + "\n");
    TCrontab crontab;
    crontab.Load();
    ASSERT_EQ(crontab.Tasks().size(), 1) << c.Name;
    EXPECT_EQ(crontab.Tasks().first().Program, c.Program) << c.Name;
    EXPECT_EQ(crontab.Tasks().first().Command, c.Command) << c.Name;
  }
}

TEST(Crontab, AUserWithoutACrontabHasNoTasks) {
  CrontabTest::TFakeCrontab fake;
  TCrontab crontab;
  crontab.Load();
  EXPECT_TRUE(crontab.Tasks().isEmpty());
  EXPECT_EQ(crontab.Bytes(), "");
  TScheduledTask task{"t", "5 * * * *", "/x.sh", ""};
  crontab.AddTask(task);
  crontab.Save();
  EXPECT_EQ(fake.Read(), "# Tandrel task: t\n5 * * * * /bin/sh '/x.sh'\n");
}

class TaskListTest : public testing::Test {
 protected:
  void SetUp() override {
    FTouched = TestEnv::NewTempDir() + "/ran";
    FScript = ScriptThatTouches(FTouched);
    fake.Write(ForeignLines + "# Tandrel task: touch\n0 4 * * * " + TCrontab::CommandOf(FScript).toUtf8() + "\n" +
               "1 1 * * * echo last\n");
    Form.show();
    Form.Refresh();
  }
  QString Cell(int ARow, int ACol) const { return Form.grdTasks->item(ARow, ACol)->text(); }
  void Choose(int ARow) { QTest::mouseClick(Form.grdTasks->viewport(), Qt::LeftButton, {}, Form.grdTasks->visualItemRect(Form.grdTasks->item(ARow, 0)).center()); }

  CrontabTest::TFakeCrontab fake;
  QString FTouched, FScript;
  TTaskListForm Form;
};

TEST_F(TaskListTest, ListsRunsAndDeletesTheProgramsOwnTasks) {
  EXPECT_EQ(Form.windowTitle(), "Task Scheduler");
  ASSERT_EQ(Form.grdTasks->rowCount(), 1);
  EXPECT_EQ(Cell(0, 0), "touch");
  EXPECT_EQ(Cell(0, 1), "Daily at 04:00");
  EXPECT_EQ(Cell(0, 2), FScript);
  TestEnv::SaveScreenshotIfAsked(&Form, "task-list");

  Choose(0);
  QTest::mouseClick(Form.btnRun, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Form.lblRunStatus->text().contains("ended"); }, 10000));
  EXPECT_TRUE(QFile::exists(FTouched)) << "Run Now ran the program";

  {
    TModalDriver driver;
    driver.Box(QMessageBox::No);
    QTest::mouseClick(Form.btnDelete, Qt::LeftButton);
    EXPECT_EQ(driver.Boxes, QStringList{"Delete the task \"touch\"?"});
  }
  EXPECT_EQ(Form.grdTasks->rowCount(), 1) << "No keeps it";
  {
    TModalDriver driver;
    driver.Box(QMessageBox::Yes);
    Choose(0);
    QTest::mouseClick(Form.btnDelete, Qt::LeftButton);
  }
  EXPECT_EQ(Form.grdTasks->rowCount(), 0);
  EXPECT_EQ(fake.Read(), ForeignLines + "1 1 * * * echo last\n");
  EXPECT_FALSE(Form.btnDelete->isEnabled());
}

// Run Now says that the task started and where its log is, and when it
// ends, its exit status; the log holds what the task wrote, output and
// errors. The run goes on after the window closes.
TEST_F(TaskListTest, RunNowSaysThatTheTaskStartedAndHowItEnded) {
  const QString gate = TestEnv::NewTempDir() + "/go on";
  const QString script = TestEnv::NewTempDir() + "/report.sh";
  TestEnv::WriteFile(script, ("while [ ! -e " + Process::SingleQuoted(gate) +
                              " ]; do sleep 0.05; done\necho written out\necho written to errors >&2\nexit 3\n")
                                 .toUtf8());
  fake.Write("# Tandrel task: report / daily\n0 4 * * * " + TCrontab::CommandOf(script).toUtf8() + "\n");
  Form.Refresh();
  Choose(0);
  QTest::mouseClick(Form.btnRun, Qt::LeftButton);
  const QString log = KnownFolders::AppData() + "/Tandrel/Task Logs/report _ daily.log";
  EXPECT_EQ(Form.lblRunStatus->text(), "The task \"report / daily\" has started; its log: " + log);
  TestEnv::SaveScreenshotIfAsked(&Form, "task-list-run-now");
  TestEnv::WriteFile(gate, "");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form.lblRunStatus->text().contains("ended"); }, 10000));
  EXPECT_EQ(Form.lblRunStatus->text(),
            "The task \"report / daily\" has ended with exit status 3 (failed); its log: " + log);
  EXPECT_EQ(TestEnv::ReadFile(log), "written out\nwritten to errors\n");

  // Closed while the task runs, the window leaves it running to its end.
  QFile::remove(gate);
  Form.Refresh();
  Choose(0);
  QTest::mouseClick(Form.btnRun, Qt::LeftButton);
  Form.close();
  TestEnv::WriteFile(gate, "");
  EXPECT_TRUE(QTest::qWaitFor([&] { return TestEnv::ReadFile(log).contains("written to errors"); }, 10000));
}

TEST_F(TaskListTest, EditsATaskThroughTheWizard) {
  Choose(0);
  TModalDriver driver;
  driver.On<TNewTaskWizard>([&](TNewTaskWizard& AWizard) {
    EXPECT_EQ(AWizard.windowTitle(), "Edit Task");
    EXPECT_EQ(AWizard.edtTaskName->text(), "touch");
    EXPECT_EQ(AWizard.edtProgram->FileName(), FScript);
    ModalTest::TypeInto(AWizard.edtTaskName, "twice a week");
    Next(AWizard);
    EXPECT_EQ(AWizard.cbbRunKind->currentText(), "Daily");
    EXPECT_EQ(AWizard.edtTime->time(), QTime(4, 0));
    AWizard.cbbRunKind->setCurrentIndex(AWizard.cbbRunKind->findText("Weekly"));
    EXPECT_TRUE(AWizard.chkWeekDays.first()->isVisible());
    QTest::mouseClick(AWizard.chkWeekDays[0], Qt::LeftButton);  // Mon
    QTest::mouseClick(AWizard.chkWeekDays[2], Qt::LeftButton);  // Wed
    AWizard.edtTime->setTime(QTime(6, 30));
    Next(AWizard);
    EXPECT_TRUE(AWizard.lblSummary->text().contains("When: Weekly on Mon, Wed at 06:30"))
        << AWizard.lblSummary->text().toStdString();
    Finish(AWizard);
  });
  QTest::mouseClick(Form.btnEdit, Qt::LeftButton);
  EXPECT_EQ(Cell(0, 0), "twice a week");
  EXPECT_EQ(fake.Read(), ForeignLines + "# Tandrel task: twice a week\n30 6 * * 1,3 " +
                             TCrontab::CommandOf(FScript).toUtf8() + "\n1 1 * * * echo last\n");
}

// A path is a file's name byte for byte: an edit of the schedule alone
// keeps the bytes of a name and a path that are not UTF-8 (they show with
// replacement characters), and a blank at a path's end stays.
TEST_F(TaskListTest, TheWizardKeepsTheNameAndProgramAsTheyAre) {
  const QByteArray foreign = "# Tandrel task: caf\351\n0 4 * * * /bin/sh '/data/b\351.sh'\n";
  fake.Write(foreign);
  Form.Refresh();
  ASSERT_EQ(Form.grdTasks->rowCount(), 1);
  Choose(0);
  TModalDriver driver;
  driver.On<TNewTaskWizard>([&](TNewTaskWizard& AWizard) {
    EXPECT_EQ(AWizard.edtProgram->FileName(), QString::fromUtf8("/data/b\uFFFD.sh"));
    Next(AWizard);
    AWizard.cbbRunKind->setCurrentIndex(TTaskSchedule::Hourly);
    AWizard.edtTime->setTime(QTime(0, 15));
    Next(AWizard);
    Finish(AWizard);
  });
  QTest::mouseClick(Form.btnEdit, Qt::LeftButton);
  EXPECT_EQ(fake.Read(), "# Tandrel task: caf\351\n15 * * * * /bin/sh '/data/b\351.sh'\n");

  const QString spaced = FScript + " ";
  TestEnv::WriteFile(spaced, "true\n");
  driver.On<TNewTaskWizard>([&](TNewTaskWizard& AWizard) {
    Next(AWizard);
    Next(AWizard);
    Finish(AWizard);
  });
  EXPECT_TRUE(Form.NewTask(spaced));
  EXPECT_TRUE(fake.Read().endsWith("/bin/sh " + Process::SingleQuoted(spaced).toUtf8() + "\n"))
      << fake.Read().toStdString();
  ASSERT_EQ(Form.grdTasks->rowCount(), 2);
  EXPECT_EQ(Cell(1, 2), spaced);

  // A changed path is written as it is now.
  Choose(0);
  driver.On<TNewTaskWizard>([&](TNewTaskWizard& AWizard) {
    ModalTest::TypeInto(AWizard.edtProgram->Edit(), "/data/new.sh");
    Next(AWizard);
    Next(AWizard);
    Finish(AWizard);
  });
  QTest::mouseClick(Form.btnEdit, Qt::LeftButton);
  EXPECT_TRUE(fake.Read().startsWith("# Tandrel task: caf\351\n15 * * * * /bin/sh '/data/new.sh'\n"))
      << fake.Read().toStdString();
}

// The wizard opens over the window it is opened from, also when its owner,
// the task list, is not shown (the batch-file dialog's "Create && Schedule
// Task").
TEST(NewTaskWizard, OpensOverTheWindowItIsOpenedFrom) {
  CrontabTest::TFakeCrontab fake;
  QWidget opener;
  opener.setGeometry(460, 300, 640, 480);
  opener.show();
  opener.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
  TTaskListForm form;
  QPoint centre;
  TModalDriver driver;
  driver.On<TNewTaskWizard>([&centre](TNewTaskWizard& AWizard) {
    centre = AWizard.geometry().center();
    AWizard.reject();
  });
  EXPECT_FALSE(form.NewTask(QString()));
  EXPECT_LE((centre - opener.geometry().center()).manhattanLength(), 8) << centre.x() << "," << centre.y();
}

TEST(NewTaskWizard, AsksForWhatIsMissing) {
  CrontabTest::TFakeCrontab fake;
  TTaskListForm form;
  TModalDriver driver;
  driver.On<TNewTaskWizard>([](TNewTaskWizard& AWizard) {
          EXPECT_EQ(AWizard.windowTitle(), "New Task");
          EXPECT_EQ(AWizard.edtTaskName->text(), "");
          Next(AWizard);  // the message box opens over the wizard
        })
      .Box()
      .On<TNewTaskWizard>([](TNewTaskWizard& AWizard) {
        ModalTest::TypeInto(AWizard.edtTaskName, "n");
        Next(AWizard);
      })
      .Box()
      .On<TNewTaskWizard>([](TNewTaskWizard& AWizard) {
        ModalTest::TypeInto(AWizard.edtProgram->Edit(), "/bin/true");
        Next(AWizard);
        AWizard.cbbRunKind->setCurrentIndex(TTaskSchedule::Weekly);
        Next(AWizard);
      })
      .Box()
      .On<TNewTaskWizard>([](TNewTaskWizard& AWizard) {
        AWizard.cbbRunKind->setCurrentIndex(TTaskSchedule::Custom);
        ModalTest::TypeInto(AWizard.edtFields, "* * *");
        Next(AWizard);
      })
      .Box()
      .On<TNewTaskWizard>([](TNewTaskWizard& AWizard) {
        ModalTest::TypeInto(AWizard.edtFields, "61 25 32 13 8");
        Next(AWizard);
      })
      .Box()
      .On<TNewTaskWizard>([](TNewTaskWizard& AWizard) {
        EXPECT_EQ(AWizard.currentPage(), AWizard.page(1)) << "still on the schedule page";
        EXPECT_EQ(AWizard.focusWidget(), AWizard.edtFields);
        AWizard.reject();
      });
  EXPECT_FALSE(form.NewTask(QString()));
  EXPECT_EQ(driver.Boxes, QStringList({"Please enter the task name.", "Please choose the program the task runs.",
                                       "Please choose at least one day.",
                                       "The schedule is not five crontab time fields: * * *",
                                       "The minute field \"61\" is not valid: \"61\" is not a number from 0 to 59."}));
  EXPECT_FALSE(fake.Exists()) << "nothing written";
}

// A program whose path would add crontab lines (a session saved as
// "inj<LF>* * * * * touch PWNED<LF>#x") is refused on the wizard's first
// page, before anything is written.
TEST(NewTaskWizard, RefusesANameOrProgramThatWouldAddACrontabLine) {
  CrontabTest::TFakeCrontab fake;
  fake.Write(ForeignLines);
  TTaskListForm form;
  const QString program = TestEnv::NewTempDir() + "/inj\n* * * * * touch PWNED\n#x.sh";
  QString finalName;
  TModalDriver driver;
  driver.On<TNewTaskWizard>([](TNewTaskWizard& AWizard) { Next(AWizard); })
      .Box()
      .On<TNewTaskWizard>([](TNewTaskWizard& AWizard) {
        ModalTest::TypeInto(AWizard.edtTaskName, "inj");
        Next(AWizard);
      })
      .Box()
      .On<TNewTaskWizard>([&](TNewTaskWizard& AWizard) {
        EXPECT_EQ(AWizard.currentPage(), AWizard.page(0)) << "still on the task page";
        finalName = AWizard.edtTaskName->text();
        AWizard.reject();
      });
  EXPECT_FALSE(form.NewTask(program));
  EXPECT_EQ(driver.Boxes, QStringList({"The task name holds a line break, which a crontab entry cannot carry.",
                                       "The program path holds a line break, which a crontab entry cannot carry."}));
  EXPECT_EQ(finalName, "inj");
  EXPECT_EQ(fake.Read(), ForeignLines);
}

// The window reads the crontab as it opens, with no Refresh pressed.
TEST(TaskList, OpensWithTheTasksOfTheCrontab) {
  CrontabTest::TFakeCrontab fake;
  fake.Write(ForeignLines + "# Tandrel task: nightly\n0 4 * * * /bin/sh '/home/u/run.sh'\n");
  TTaskListForm form;
  QStringList shown;
  TModalDriver driver;
  driver.On<TTaskListForm>([&](TTaskListForm& AList) {
    for (int row = 0; row < AList.grdTasks->rowCount(); ++row)
      shown << AList.grdTasks->item(row, 0)->text() + " | " + AList.grdTasks->item(row, 2)->text();
    AList.close();
  });
  form.exec();
  EXPECT_EQ(shown, QStringList{"nightly | /home/u/run.sh"});
}
