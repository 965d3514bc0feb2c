#pragma once
// What the benchmarks share (header only; a bench defines
// TANDREL_SOURCE_ROOT): messages, the peak memory of the process, the
// server settled between two runs, and the MariaDB server to measure
// against: the TANDREL_TEST_MYSQL_* environment,
// else the mariadb.env that the test fixture wrote into a servers folder,
// else a private server started (and stopped) by scripts/test-servers/mariadb,
// with the tests' relaxed durability or the server's default one.

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

#include "platform/db/connection/UniConnection.h"
#include "platform/db/query/UniQuery.h"

namespace BenchServer {

[[noreturn]] inline void Fail(const QString& AText) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, qPrintable(AText));
  std::exit(2);
}

// The arguments most benches take: --rows N, --repeat K, --servers-dir
// DIR; anything else, or a count below 1, fails naming the usage.
struct TBenchArgs {
  int Rows = 0;
  int Repeat = 1;
  QString ServersDir;
};
inline TBenchArgs ReadBenchArgs(const QStringList& AArgs, int ADefaultRows) {
  const QString usage =
      QString("usage: %1 [--rows N] [--repeat K] [--servers-dir DIR]").arg(program_invocation_short_name);
  TBenchArgs read;
  read.Rows = ADefaultRows;
  for (int i = 1; i < AArgs.size(); ++i) {
    if (AArgs[i] == QLatin1String("--rows")) read.Rows = AArgs.value(++i).toInt();
    else if (AArgs[i] == QLatin1String("--repeat")) read.Repeat = AArgs.value(++i).toInt();
    else if (AArgs[i] == QLatin1String("--servers-dir")) read.ServersDir = AArgs.value(++i);
    else Fail("unknown argument " + AArgs[i] + " (" + usage + ")");
  }
  if (read.Rows <= 0) Fail("--rows needs a positive number");
  if (read.Repeat <= 0) Fail("--repeat needs a positive number");
  return read;
}

inline void Say(const QString& AText) {
  std::printf("%s\n", qPrintable(AText));
  std::fflush(stdout);
}

inline QString Env(const char* AName) {
  return qEnvironmentVariable(AName);
}

// A KiB figure of /proc/self/status ("VmRSS:", "VmHWM:", ...); -1 when missing.
inline qint64 StatusKib(const char* AKey) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(AKey)) return line.mid(qsizetype(qstrlen(AKey))).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

// Peak resident memory of this process in KiB.
inline qint64 PeakRssKib() {
  return StatusKib("VmHWM:");
}

struct TServer {
  QString Host, User, Password;
  int Port = 0;
  QString StartedIn;  // the state folder of a server started here
};

// The NAME=value lines of an environment file.
inline QList<QPair<QByteArray, QByteArray>> ReadEnvFile(const QString& AFile) {
  QList<QPair<QByteArray, QByteArray>> entries;
  QFile file(AFile);
  if (!file.open(QIODevice::ReadOnly)) return entries;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QByteArray line = raw.trimmed();
    const int eq = line.indexOf('=');
    if (eq > 0) entries.append({line.left(eq), line.mid(eq + 1)});
  }
  return entries;
}

inline void LoadEnvFile(const QString& AFile) {
  for (const auto& [name, value] : ReadEnvFile(AFile))
    if (qEnvironmentVariableIsEmpty(name.constData())) qputenv(name.constData(), value);
}

// How the server keeps what it committed: the tests' relaxed settings (the
// log flushed once a second, no doublewrite buffer), or the server's own
// defaults, as users run it.
enum class TDurability { Relaxed, Default };

// A private server started in AFolder by scripts/test-servers/mariadb;
// StopServer stops it.
inline TServer StartPrivateServer(const QString& AFolder, TDurability ADurability) {
  TServer server;
  server.StartedIn = AFolder;
  const QString script = QStringLiteral(TANDREL_SOURCE_ROOT "/scripts/test-servers/mariadb");
  QStringList arguments{"start", AFolder};
  if (ADurability == TDurability::Default) arguments << "durable";
  Say("starting a private MariaDB with " + script + " " + arguments.join(' '));
  if (QProcess::execute(script, arguments) != 0) Fail("the MariaDB server did not start");
  for (const auto& [name, value] : ReadEnvFile(AFolder + "/mariadb.env")) {
    if (name == "TANDREL_TEST_MYSQL_HOST") server.Host = QString::fromUtf8(value);
    else if (name == "TANDREL_TEST_MYSQL_PORT") server.Port = value.toInt();
    else if (name == "TANDREL_TEST_MYSQL_ADMIN_USER") server.User = QString::fromUtf8(value);
    else if (name == "TANDREL_TEST_MYSQL_ADMIN_PASSWORD") server.Password = QString::fromUtf8(value);
  }
  if (server.Port <= 0) Fail("no MariaDB server in " + AFolder);
  return server;
}

inline TServer FindOrStartServer(const QString& AServersDir, const QString& AScratch) {
  if (Env("TANDREL_TEST_MYSQL_PORT").isEmpty() && !AServersDir.isEmpty()) LoadEnvFile(AServersDir + "/mariadb.env");
  if (Env("TANDREL_TEST_MYSQL_PORT").isEmpty()) return StartPrivateServer(AScratch + "/servers", TDurability::Relaxed);
  TServer server;
  server.Host = Env("TANDREL_TEST_MYSQL_HOST");
  server.Port = Env("TANDREL_TEST_MYSQL_PORT").toInt();
  server.User = Env("TANDREL_TEST_MYSQL_ADMIN_USER");
  server.Password = Env("TANDREL_TEST_MYSQL_ADMIN_PASSWORD");
  if (server.Port <= 0) Fail("no MariaDB server");
  return server;
}

inline void StopServer(const TServer& AServer) {
  if (AServer.StartedIn.isEmpty()) return;
  QProcess::execute(QStringLiteral(TANDREL_SOURCE_ROOT "/scripts/test-servers/mariadb"), {"stop", AServer.StartedIn});
}

// The server as a child process of a bench finds it (FindOrStartServer).
inline void PutServerInto(QProcessEnvironment& AEnvironment, const TServer& AServer) {
  AEnvironment.insert(QStringLiteral("TANDREL_TEST_MYSQL_HOST"), AServer.Host);
  AEnvironment.insert(QStringLiteral("TANDREL_TEST_MYSQL_PORT"), QString::number(AServer.Port));
  AEnvironment.insert(QStringLiteral("TANDREL_TEST_MYSQL_ADMIN_USER"), AServer.User);
  AEnvironment.insert(QStringLiteral("TANDREL_TEST_MYSQL_ADMIN_PASSWORD"), AServer.Password);
}

// The program's command-line logon of both sides: the SQLite file and the
// server's database.
inline QStringList LogonArguments(const TServer& AServer, const QString& ASqliteFile, const QString& ADatabase) {
  return {"sqlite_database=" + ASqliteFile, "mysql_server=" + AServer.Host,
          "mysql_port=" + QString::number(AServer.Port), "mysql_username=" + AServer.User,
          "mysql_password=" + AServer.Password, "mysql_database=" + ADatabase};
}

inline std::unique_ptr<TUniConnection> MysqlConnection(const TServer& AServer, const QString& ADatabase) {
  auto connection = std::make_unique<TUniConnection>();
  connection->SetProviderName("MySQL");
  connection->SetServer(AServer.Host);
  connection->SetPort(AServer.Port);
  connection->SetUsername(AServer.User);
  connection->SetPassword(AServer.Password);
  connection->SetDatabase(ADatabase);
  connection->Open();
  return connection;
}

inline void Exec(TUniConnection& AConnection, const QString& ASql) {
  TUniQuery query(&AConnection);
  query.SetSQL(ASql);
  query.Execute();
}

inline QString Scalar(TUniConnection& AConnection, const QString& ASql) {
  TUniQuery query(&AConnection);
  query.SetSQL(ASql);
  query.Execute();
  return query.Fields(0).AsString();
}

// Has the server write out the pages that the run before left in its
// buffer pool (ATable's, then the rest), so that the next run starts from
// the same state and pays for its own writes only. An idle server flushes
// lazily: for the wait, it is told to keep no dirty pages at all.
inline void Settle(TUniConnection& AAdmin, const QString& ATable) {
  if (!ATable.isEmpty()) {
    Exec(AAdmin, "flush tables `" + ATable + "` for export");
    Exec(AAdmin, QStringLiteral("unlock tables"));
  }
  const QString keptPct = Scalar(AAdmin, QStringLiteral("select @@global.innodb_max_dirty_pages_pct"));
  Exec(AAdmin, QStringLiteral("set global innodb_max_dirty_pages_pct = 0"));
  const auto status = [&AAdmin](const char* AName) {
    return Scalar(AAdmin, QString("select variable_value from information_schema.global_status "
                                  "where variable_name = '%1'")
                              .arg(AName))
        .toInt();
  };
  const int total = status("INNODB_BUFFER_POOL_PAGES_TOTAL");
  QElapsedTimer clock;
  clock.start();
  // Also until the old versions of the rows the run before changed or
  // deleted are purged, which would otherwise cost the next run.
  while (clock.elapsed() < 30000 && (status("INNODB_BUFFER_POOL_PAGES_DIRTY") > std::max(200, total / 100) ||
                                     status("INNODB_HISTORY_LIST_LENGTH") > 0))
    QThread::msleep(100);
  Exec(AAdmin, "set global innodb_max_dirty_pages_pct = " + keptPct);
}

// CPU seconds (user + system) the server has used so far, read from /proc
// through its pid file; -1 when the server is not a process of this machine.
inline double ServerCpuSeconds(TUniConnection& AAdmin) {
  static QString statFile;
  if (statFile.isEmpty()) {
    QFile pidFile(Scalar(AAdmin, QStringLiteral("select @@pid_file")));
    if (!pidFile.open(QIODevice::ReadOnly)) return -1;
    statFile = QString("/proc/%1/stat").arg(QString::fromLatin1(pidFile.readAll().trimmed()));
  }
  QFile stat(statFile);
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  // The fields after the command's closing parenthesis; utime and stime are
  // the 14th and 15th of the whole line.
  const QByteArray line = stat.readAll();
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return -1;
  return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace BenchServer
