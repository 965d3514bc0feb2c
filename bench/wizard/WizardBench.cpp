// Append of N rows from a SQLite file into MariaDB through the TableToTable
// wizard, driven offscreen page by page through its controls up to its
// convert page (the GUI road: the row loop keeps the window live), against
// the Tandrel program running the session saved from that wizard on its
// command-line road, in one run and into the same emptied table.
// The two take turns K times (2 unless --rounds says otherwise) and the best
// time of each counts. Prints rows per second of both, the longest wait of a 10 ms timer during
// the GUI run (how live the window stayed), and as the last line
//   gui_seconds=X cmdline_seconds=Y gui_vs_cmdline=R max_event_gap_ms=G
// where R is the GUI road's speed over the command line's (target >= 0.9).
//
//   bench_wizard [--rows N] [--rounds K] [--servers-dir DIR]
// The server: the TANDREL_TEST_MYSQL_* environment, else the mariadb.env that
// the test fixture wrote into DIR, else a private server started here (and
// stopped at the end) by scripts/test-servers/mariadb. HOME and the XDG
// folders point into the bench's temp folder, so no user file is touched.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <memory>

#include "bench/support/BenchRows.h"
#include "bench/support/BenchServer.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "foundation/DBGlobalStore.h"
#include "foundation/RunContext.h"
#include "platform/runtime/Exception.h"
#include "tests/support/PrivateHome.h"
#include "transfer/adapters/MysqlConvertClassInit.h"
#include "transfer/adapters/SqliteConvertClassInit.h"
#include "transfer/session/ConvertSession.h"
#include "transfer/write/ConvertGlobalStore.h"
#include "transfer/write/DBConvertObjectFactory.h"
#include "wizard/kinds/QuenlatSessionObjectFactory.h"
#include "wizard/pages/OpenTableDlg.h"
#include "wizard/pages/OutputDlg.h"
#include "wizard/pages/SetTableDlg.h"
#include "wizard/pages/SummaryDlg.h"
#include "wizard/run/ConvertMiscController.h"
#include "wizard/saving/SessionManager.h"
#include "wizard/session/ConvertSessionViewConfiguration.h"
#include "wizard/wizards/1To1Wizard.h"
#include "wizard/wizards/WizardKinds.h"

namespace {

using namespace BenchServer;
using namespace BenchRows;

constexpr int DefaultRows = 1000000;
const QString DestTable = QStringLiteral("t_wizard");

void Choose(QComboBox* ACombo, const QString& AItem) {
  const int index = ACombo->findText(AItem);
  if (index < 0) Fail("no item " + AItem + " in " + ACombo->objectName());
  ACombo->setCurrentIndex(index);
}

struct TGuiRun {
  double Seconds = 0;
  qint64 MaxEventGapMs = 0;
  QString Output;
};

// Both sides logged on and published the way the application object does.
class TSides {
 public:
  TSides(const TServer& AServer, const QString& ASqliteFile, const QString& ADatabase)
      : Source(QStringLiteral("Sqlite")), Target(QStringLiteral("Mysql")) {
    Source.GetConnection()->SetDatabase(ASqliteFile);
    Source.GetConnection()->Open();
    TUniConnection* target = Target.GetConnection();
    target->SetServer(AServer.Host);
    target->SetPort(AServer.Port);
    target->SetUsername(AServer.User);
    target->SetPassword(AServer.Password);
    target->SetDatabase(ADatabase);
    target->Open();
    SourceConvert.SetConnection(Source.GetConnection());
    TargetConvert.SetConnection(target);
    SourceDBObjectFactory = &Source;
    TargetDBObjectFactory = &Target;
    SourceConvertObjectFactory = &SourceConvert;
    TargetConvertObjectFactory = &TargetConvert;
    SetSessionObjectFactory(&Factory);
    SetSessionManager(&Manager);
    RunContext::SetIsGUI(true);
  }
  ~TSides() {
    RunContext::SetIsGUI(false);
    SetSessionManager(nullptr);
    SetSessionObjectFactory(nullptr);
    SourceConvertObjectFactory = nullptr;
    TargetConvertObjectFactory = nullptr;
    SourceDBObjectFactory = nullptr;
    TargetDBObjectFactory = nullptr;
  }

  TDBObjectFactory Source;
  TDBObjectFactory Target;
  TDBConvertObjectFactory SourceConvert;
  TDBConvertObjectFactory TargetConvert;
  TQuenlatSessionObjectFactory Factory;
  TSessionManager Manager{nullptr};
};

// The wizard from its source page to the end of its run, then its session
// saved as ASessionFile.
TGuiRun RunWizard(const QString& AFolder, const QString& ASessionFile) {
  auto wizard = NewConvertWizard(QStringLiteral("TableToTable"));
  QStringList messages;
  for (const auto& page : wizard->Pages) page->ShowMessage = [&messages](const QString& AText) { messages << AText; };
  TGuiRun run;
  QString failure;
  QTimer::singleShot(0, [&] {
    try {
      auto& source = dynamic_cast<TOpenTableDlg&>(*dynamic_cast<T1To1Wizard&>(*wizard).SourcePage);
      Choose(source.cbbSourceTable, SourceTable);
      source.btnNext->click();
      auto& dest = dynamic_cast<TSetTableDlg&>(*wizard->DestPage);
      if (wizard->CurrentPage() != &dest) throw Exception("the source page did not move on");
      Choose(dest.cbbDestTable, DestTable);
      Choose(dest.cbbLoadType, QStringLiteral("Append"));
      dest.btnNext->click();
      if (wizard->CurrentPage() != wizard->SummaryPage) throw Exception("the destination page did not move on");
      wizard->ViewConfiguration->MiscController->LogFileEdit->setText(AFolder + "/wizard.log");

      // How long the event loop waits at most while the rows move.
      QElapsedTimer sinceTick;
      QElapsedTimer timer;
      QTimer ticker;
      ticker.setInterval(10);
      QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 gap = sinceTick.restart();
        run.MaxEventGapMs = qMax(run.MaxEventGapMs, gap);
      });
      timer.start();
      sinceTick.start();
      ticker.start();
      wizard->SummaryPage->btnNext->click();
      ticker.stop();
      run.Seconds = timer.nsecsElapsed() / 1e9;
      run.Output = dynamic_cast<TOutputDlg&>(*wizard->ConvertPage).memOutput->toPlainText();

      wizard->ViewConfiguration->SaveAllOptions();
      wizard->Session->SaveToFile(ASessionFile);
    } catch (const Exception& e) {
      failure = e.Message();
    }
    wizard->ConvertPage->OnCanClose = nullptr;
    if (TWizardDlg* page = wizard->CurrentPage()) page->close();
  });
  wizard->Execute();
  if (!failure.isEmpty()) Fail("the wizard failed: " + failure);
  if (!messages.isEmpty()) Fail("the wizard showed: " + messages.join(" | "));
  return run;
}

// The program on its command line, as a scheduler starts it, on the saved
// session, logged on from arguments; its wall time.
double RunCommandLine(const QString& AFolder, const TServer& AServer, const QString& ASessionFile,
                      const QString& ASqliteFile, const QString& ADatabase) {
  const QString logFile = AFolder + "/cmdline.log";
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
  QProcess program;
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  QElapsedTimer timer;
  timer.start();
  program.start(QStringLiteral(TANDREL_EXECUTABLE), QStringList{"session=" + ASessionFile, "logfile=" + logFile} +
                                                        LogonArguments(AServer, ASqliteFile, ADatabase));
  if (!program.waitForStarted() || !program.waitForFinished(-1)) Fail("cannot run " + QStringLiteral(TANDREL_EXECUTABLE));
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
    QFile log(logFile);
    log.open(QIODevice::ReadOnly);
    Fail(QString("the command-line run ended with %1:\n%2").arg(program.exitCode()).arg(QString::fromUtf8(log.readAll())));
  }
  return seconds;
}

QString Rate(int ARows, double ASeconds) {
  return QString::number(ARows / ASeconds, 'f', 0) + " rows/s (" + QString::number(ASeconds, 'f', 2) + " s)";
}

int RunBench(int ARows, int ARounds, const QString& AServersDir, const QString& AScratch) {
  const TServer server = FindOrStartServer(AServersDir, AScratch);
  const QString database = "tandrel_test_bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
  int result = 0;
  try {
    auto admin = MysqlConnection(server, QString());
    Exec(*admin, "create database `" + database + "` default charset utf8mb4 collate utf8mb4_general_ci");
    Exec(*admin, "use `" + database + "`");
    const QString sqliteFile = AScratch + "/source.db";
    Say(QString("making %1 rows").arg(ARows));
    MakeSqliteFile(sqliteFile, ARows);
    CreateDestTable(*admin, DestTable);
    const QString count = "select count(*) from `" + DestTable + "`";

    const QString session = AScratch + "/wizard.uld";
    // The two roads take turns, so that a busy machine slows both alike;
    // the best time of each counts.
    TGuiRun gui;
    double cmdlineSeconds = 0;
    for (int round = 1; round <= ARounds; ++round) {
      Exec(*admin, "truncate table `" + DestTable + "`");
      TGuiRun run;
      {
        TSides sides(server, sqliteFile, database);
        run = RunWizard(AScratch, session);
      }
      if (!run.Output.contains("Total Convert Records: " + QString::number(ARows)))
        Fail("the wizard's run did not move every row:\n" + run.Output);
      if (Scalar(*admin, count).toInt() != ARows) Fail("the wizard's table holds " + Scalar(*admin, count) + " rows");
      if (round == 1 || run.Seconds < gui.Seconds) gui = run;

      Exec(*admin, "truncate table `" + DestTable + "`");
      const double seconds = RunCommandLine(AScratch, server, session, sqliteFile, database);
      if (Scalar(*admin, count).toInt() != ARows)
        Fail("the command line's table holds " + Scalar(*admin, count) + " rows");
      if (round == 1 || seconds < cmdlineSeconds) cmdlineSeconds = seconds;
      Say(QString("round %1: wizard %2 s (longest wait %3 ms), command line %4 s")
              .arg(round)
              .arg(run.Seconds, 0, 'f', 2)
              .arg(run.MaxEventGapMs)
              .arg(seconds, 0, 'f', 2));
    }

    Say("(a) TableToTable wizard, offscreen, Next on its summary page: " + Rate(ARows, gui.Seconds));
    Say("(b) Tandrel session=<the saved session> on the command line: " + Rate(ARows, cmdlineSeconds));
    Say(QString("longest wait of a 10 ms timer during (a): %1 ms").arg(gui.MaxEventGapMs));
    Say(QString("gui_seconds=%1 cmdline_seconds=%2 gui_vs_cmdline=%3 max_event_gap_ms=%4")
            .arg(gui.Seconds, 0, 'f', 2)
            .arg(cmdlineSeconds, 0, 'f', 2)
            .arg(cmdlineSeconds / gui.Seconds, 0, 'f', 3)
            .arg(gui.MaxEventGapMs));
    Exec(*admin, "drop database `" + database + "`");
  } catch (const Exception& e) {
    std::fprintf(stderr, "bench_wizard: %s\n", qPrintable(e.Message()));
    result = 2;
  }
  StopServer(server);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir scratch(QDir::tempPath() + "/tandrel-bench-wizard-XXXXXX");
  if (!scratch.isValid()) Fail("no temp folder");
  // Whatever the program writes under the user's folders goes to a home of
  // the run's own.
  const TPrivateHome home;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  RegisterSqliteDBClasses();
  RegisterMysqlDBClasses();
  RegisterSqliteConvertClasses();
  RegisterMysqlConvertClasses();
  int rows = DefaultRows;
  int rounds = 2;
  QString serversDir;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--rows")) rows = args.value(++i).toInt();
    else if (args[i] == QLatin1String("--rounds")) rounds = args.value(++i).toInt();
    else if (args[i] == QLatin1String("--servers-dir")) serversDir = args.value(++i);
    else Fail("unknown argument " + args[i] + " (usage: bench_wizard [--rows N] [--rounds K] [--servers-dir DIR])");
  }
  if (rows <= 0 || rounds <= 0) Fail("--rows and --rounds need a positive number");
  return RunBench(rows, rounds, serversDir, scratch.path());
}
