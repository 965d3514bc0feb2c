// A table the program creates against the same copy into the same table
// made beforehand, side by side on one server of the default durability
// (the log flushed at every commit, the doublewrite buffer on), as users
// run it, each on the Tandrel command line:
//   (a) a TableSetToTableSet session whose source table goes "To Be
//       Created": the program reads the source to choose the column types,
//       makes the table, copies the rows and builds the indexes;
//   (b) a TableToTable session in Append mode, every column by name, into a
//       table made beforehand by the definition (a) made (its CREATE TABLE
//       as the server shows it): the program's main road;
//   (b2) the TableSetToTableSet session of (a) into that table made
//       beforehand, its field map the default one;
//   (c) choosing the types alone: the mapping of the source table onto the
//       destination, which reads the source's values, in this process.
// N rows of five columns (BenchRows.h). Each run starts once the server has
// written out the pages the run before left (Settle), and the rounds
// alternate which of (a) and (b) goes first. Prints the figures of each
// round and the medians; the last line reads
//   created_ratio=X choose_types_s=Y copy_s=Z choose_share=W set_ratio=V
// (X = a/b, Y = c, Z = b, W = c/b, V = a/b2, all in seconds).
//
//   bench_created [--rows N] [--repeat K] [--servers-dir DIR]
// Without --servers-dir a private server of default durability is started
// here (and stopped at the end) by scripts/test-servers/mariadb; with it,
// the test fixture's server of that folder is used (the smoke entry).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <functional>

#include "bench/support/BenchRows.h"
#include "bench/support/BenchServer.h"
#include "bench/support/ConvertRuns.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/typemap/TableInfoMapper.h"
#include "foundation/DBGlobalStore.h"
#include "platform/runtime/Exception.h"
#include "tests/support/PrivateHome.h"

namespace {

using namespace BenchServer;
using namespace BenchRows;
using namespace ConvertRuns;

constexpr int DefaultRows = 1000000;
const QString MadeBeforehand = QStringLiteral("t_beforehand");

// A session file of the keys given.
QString WriteSession(const QString& AFile, const QString& AKeys) {
  QFile file(AFile);
  if (!file.open(QIODevice::WriteOnly)) Fail("cannot write " + AFile);
  file.write(("[Load]\r\n" + AKeys + "ErrorsToAllow=0\r\n").toUtf8());
  return AFile;
}

// A TableSetToTableSet session of the source table into ADestTable ("To Be
// Created" for a new one), in Append mode.
QString WriteSetSession(const QString& AFolder, const QString& ADestTable) {
  return WriteSession(AFolder + "/set.ula",
                      "ConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\nSourceSchema=\r\n"
                      "SelectedItems=" + SourceTable + "\r\nTableMaps=-1;" + SourceTable + ";" + ADestTable +
                          "\r\nFieldsMaps=\r\nLoadType=Append\r\n");
}

// A TableToTable session of the source table into ADestTable, in Append
// mode, every column into its namesake.
QString WriteTableSession(const QString& AFolder, const QString& ADestTable) {
  return WriteSession(AFolder + "/table.uld",
                      "ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\nSourceTable=" + SourceTable +
                          "\r\nMapColumns=0\r\nDestTable=" + ADestTable +
                          "\r\nLoadType=0\r\nDestFields=id;;;|name;;;|amount;;;|created;;;|note;;;\r\n");
}

// Seconds the program took on the command line for the session; fails
// unless it exits with 0.
double RunCommandLine(const QString& AFolder, const TServer& AServer, const QString& ASqliteFile,
                      const QString& ADatabase, const QString& ASession) {
  const QString logFile = AFolder + "/run.log";
  QFile::remove(logFile);
  QProcess program;
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  QElapsedTimer timer;
  timer.start();
  program.start(QStringLiteral(TANDREL_EXECUTABLE),
                QStringList{"session=" + ASession, "logfile=" + logFile} +
                    LogonArguments(AServer, ASqliteFile, ADatabase));
  if (!program.waitForFinished(-1) || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
    QFile log(logFile);
    log.open(QIODevice::ReadOnly);
    Fail("the command-line run failed:\n" + QString::fromUtf8(log.readAll()));
  }
  return timer.nsecsElapsed() / 1e9;
}

// Seconds the mapping of the source table takes, its values read to
// choose the types, on this process's own connection to the file.
double ChooseTypes(const QString& ASqliteFile, const QString& ADatabase) {
  TDBObjectFactory source(QStringLiteral("Sqlite"));
  source.GetConnection()->SetDatabase(ASqliteFile);
  source.GetConnection()->Open();
  SourceDBObjectFactory = &source;
  QElapsedTimer timer;
  timer.start();
  const std::unique_ptr<TTableInfo> info =
      TTableInfoMapper().Map(QStringLiteral("SQLite"), QString(), SourceTable, QStringLiteral("MySQL"), ADatabase,
                             SourceTable);
  const double seconds = timer.nsecsElapsed() / 1e9;
  SourceDBObjectFactory = nullptr;
  if (info->FieldNames.Count() != 5) Fail("the mapping lost columns");
  return seconds;
}

// The CREATE TABLE of ATable as the server shows it.
QString CreateStatement(TUniConnection& AAdmin, const QString& ATable) {
  TUniQuery query(&AAdmin);
  query.SetSQL("show create table `" + ATable + "`");
  query.Execute();
  return query.Fields(1).AsString();
}

struct TRound {
  double Created = 0, Beforehand = 0, SetBeforehand = 0, Choose = 0;
};

template <typename Figure>
double Median(const QList<TRound>& ARounds, Figure AFigure) {
  QList<double> values;
  for (const TRound& round : ARounds) values << std::invoke(AFigure, round);
  std::sort(values.begin(), values.end());
  return values.at(values.size() / 2);
}

int RunBench(int ARows, int ARepeat, const QString& AServersDir) {
  QTemporaryDir scratch(QDir::tempPath() + "/tandrel-bench-created-XXXXXX");
  if (!scratch.isValid()) Fail("no temp folder");
  const TServer server = AServersDir.isEmpty()
                             ? StartPrivateServer(scratch.filePath("durable"), TDurability::Default)
                             : FindOrStartServer(AServersDir, scratch.path());
  const QString database = "tandrel_test_bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
  int result = 0;
  try {
    std::unique_ptr<TUniConnection> admin = MysqlConnection(server, QString());
    Exec(*admin, "create database `" + database + "` default charset utf8mb4 collate utf8mb4_general_ci");
    Exec(*admin, "use `" + database + "`");
    const QString settings = "innodb_flush_log_at_trx_commit=" +
                             Scalar(*admin, "select @@innodb_flush_log_at_trx_commit") +
                             ", innodb_doublewrite=" + Scalar(*admin, "select @@innodb_doublewrite");
    const QString sqliteFile = scratch.filePath("source.db");
    Say(QString("making %1 rows").arg(ARows));
    MakeSqliteFile(sqliteFile, ARows);

    QString definition;  // the created table's, for the table made beforehand
    QList<TRound> rounds;
    for (int r = 0; r < ARepeat; ++r) {
      TRound round;
      const auto created = [&] {
        Exec(*admin, "drop table if exists `" + SourceTable + "`");
        Settle(*admin, QString());
        round.Created = RunCommandLine(scratch.path(), server, sqliteFile, database,
                                       WriteSetSession(scratch.path(), "To Be Created"));
        definition = CreateStatement(*admin, SourceTable);
      };
      const auto beforehand = [&](double& ASeconds, const QString& ASession) {
        Exec(*admin, "drop table if exists `" + MadeBeforehand + "`");
        QString create = definition;
        create.replace("CREATE TABLE `" + SourceTable + "`", "CREATE TABLE `" + MadeBeforehand + "`");
        Exec(*admin, create);
        Settle(*admin, QString());
        ASeconds = RunCommandLine(scratch.path(), server, sqliteFile, database, ASession);
      };
      const auto mainRoad = [&] { beforehand(round.Beforehand, WriteTableSession(scratch.path(), MadeBeforehand)); };
      // The first round makes the definition; the others take turns.
      if (r % 2 == 0) {
        created();
        mainRoad();
      } else {
        mainRoad();
        created();
      }
      // Both hold every row, the same values.
      for (const QString& table : {SourceTable, MadeBeforehand}) {
        const QString count = Scalar(*admin, "select count(*) from `" + table + "`");
        if (count.toInt() != ARows) Fail(QString("%1 holds %2 rows, not %3").arg(table, count).arg(ARows));
      }
      const QString differ = Scalar(*admin, "select count(*) from `" + SourceTable + "` a join `" + MadeBeforehand +
                                                "` b using (id) where not (a.name <=> b.name and a.amount <=> "
                                                "b.amount and a.created <=> b.created and a.note <=> b.note)");
      if (differ != "0") Fail(differ + " rows of the created table differ from those of the one made beforehand");
      beforehand(round.SetBeforehand, WriteSetSession(scratch.path(), MadeBeforehand));
      round.Choose = ChooseTypes(sqliteFile, database);
      Say(QString("round %1: (a) created %2 s, (b) made beforehand %3 s, (b2) the set into it %4 s, "
                  "(c) choosing the types %5 s")
              .arg(r + 1)
              .arg(round.Created, 0, 'f', 2)
              .arg(round.Beforehand, 0, 'f', 2)
              .arg(round.SetBeforehand, 0, 'f', 2)
              .arg(round.Choose, 0, 'f', 3));
      rounds << round;
    }
    Say("the created table: " + definition.simplified());
    const double created = Median(rounds, &TRound::Created), beforehand = Median(rounds, &TRound::Beforehand);
    const double choose = Median(rounds, &TRound::Choose), set = Median(rounds, &TRound::SetBeforehand);
    Say(QString("server (%1), %2 rows, %3 of %4 rounds:")
            .arg(settings)
            .arg(ARows)
            .arg(rounds.size() > 1 ? "median" : "figures")
            .arg(rounds.size()));
    Say("(a) into the table the program creates: " + Rate(ARows, created));
    Say("(b) into the same table made beforehand: " + Rate(ARows, beforehand));
    Say("(b2) the set session into the table made beforehand: " + Rate(ARows, set));
    Say(QString("(c) choosing the column types: %1 s").arg(choose, 0, 'f', 3));
    Say(QString("created_ratio=%1 choose_types_s=%2 copy_s=%3 choose_share=%4 set_ratio=%5")
            .arg(created / beforehand, 0, 'f', 3)
            .arg(choose, 0, 'f', 3)
            .arg(beforehand, 0, 'f', 2)
            .arg(choose / beforehand, 0, 'f', 3)
            .arg(created / set, 0, 'f', 3));
    Exec(*admin, "drop database `" + database + "`");
  } catch (const Exception& e) {
    std::fprintf(stderr, "bench_created: %s\n", qPrintable(e.Message()));
    result = 2;
  }
  StopServer(server);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever the program writes under the user's folders goes to a home of
  // the run's own.
  const TPrivateHome home;
  QCoreApplication app(argc, argv);
  RegisterClasses();
  const QStringList args = app.arguments();
  const TBenchArgs read = ReadBenchArgs(args, DefaultRows);
  return RunBench(read.Rows, read.Repeat, read.ServersDir);
}
