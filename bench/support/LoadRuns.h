#pragma once
// What the benches that hold an Append against the server's own load share
// (header only, over BenchServer.h; a bench defines TANDREL_EXECUTABLE and
// links the client library): LOAD DATA LOCAL INFILE of a CSV file written
// beforehand, the Tandrel program's command-line road on a TableToTable
// session with its CPU time and peak memory, and the wait that has the
// server write out the pages a way left in its buffer pool, so that the
// next way starts from the same state.

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "bench/support/BenchServer.h"
#include "platform/db/mysql/MysqlHandles.h"

extern char** environ;

namespace LoadRuns {

using namespace BenchServer;

// A connection of the client library that may send local files, as the
// mariadb client's --local-infile=1 makes it, opened before the server is
// settled so that a load times its statement alone.
class TLocalInfileLoader {
 public:
  TLocalInfileLoader(const TServer& AServer, const QString& ADatabase) : FHandle(mysql_init(nullptr)) {
    MYSQL* mysql = FHandle.Get();
    if (!mysql) Fail(QStringLiteral("the client library has no memory for a connection"));
    const unsigned int allowed = 1, connectSeconds = 10, replySeconds = 600;
    mysql_options(mysql, MYSQL_OPT_LOCAL_INFILE, &allowed);
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &connectSeconds);
    mysql_options(mysql, MYSQL_OPT_READ_TIMEOUT, &replySeconds);
    mysql_options(mysql, MYSQL_OPT_WRITE_TIMEOUT, &replySeconds);
    const QByteArray host = AServer.Host.toUtf8(), user = AServer.User.toUtf8(),
                     password = AServer.Password.toUtf8(), database = ADatabase.toUtf8();
    if (!mysql_real_connect(mysql, host.constData(), user.constData(), password.constData(), database.constData(),
                            unsigned(AServer.Port), nullptr, 0))
      Fail("the load connection failed: " + QString::fromUtf8(mysql_error(mysql)));
  }

  // Loads the CSV file (fields "," optionally in '"', escaped by "\", one row
  // a line) into AColumns of ATable, read in ACharset; the seconds of the
  // statement, which fails the bench unless it took every row without a
  // warning.
  double Load(const QString& AFile, const QString& ATable, int ARows, const QString& AColumns,
              const QString& ACharset = QStringLiteral("utf8mb4")) {
    MYSQL* mysql = FHandle.Get();
    const QByteArray file = QFile::encodeName(AFile);
    QByteArray escaped(file.size() * 2 + 1, '\0');
    escaped.resize(qsizetype(mysql_real_escape_string(mysql, escaped.data(), file.constData(), file.size())));
    const QByteArray sql = "load data local infile '" + escaped + "' into table `" + ATable.toUtf8() +
                           "` character set " + ACharset.toUtf8() +
                           " fields terminated by ',' optionally enclosed by '\"' escaped by '\\\\' lines terminated "
                           "by '\\n' (" + AColumns.toUtf8() + ")";
    QElapsedTimer timer;
    timer.start();
    if (mysql_real_query(mysql, sql.constData(), sql.size()) != 0)
      Fail("load data local infile failed: " + QString::fromUtf8(mysql_error(mysql)));
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (mysql_affected_rows(mysql) != my_ulonglong(ARows) || mysql_warning_count(mysql) != 0)
      Fail(QString("load data local infile took %1 of %2 rows with %3 warnings")
               .arg(mysql_affected_rows(mysql))
               .arg(ARows)
               .arg(mysql_warning_count(mysql)));
    return seconds;
  }

 private:
  TMysqlHandle FHandle;
};

// A text field of the CSV file: quoted, NULL as \N.
inline QString CsvField(const QString& AValue) {
  if (AValue.isNull()) return QStringLiteral("\\N");
  QString text = AValue;
  text.replace('\\', QLatin1String("\\\\"));
  text.replace('"', QLatin1String("\\\""));
  return '"' + text + '"';
}

struct TCmdLineRun {
  double Seconds = 0;
  double UserSeconds = 0, SystemSeconds = 0;  // the process's CPU time
  qint64 PeakKib = -1;
  QString Log;
};

inline double Seconds(const timeval& ATime) {
  return double(ATime.tv_sec) + double(ATime.tv_usec) / 1e6;
}

// The program's command-line road on a session that appends ASourceTable to
// ATable (or writes it in the mode ALoadType, "0" to "3", by the key
// AUpdateKey), its DestFields ADestFields, logged on from arguments; fails
// unless it exits with 0. Its CPU time and peak resident memory are the kernel's
// account of the process, taken as it is reaped.
inline TCmdLineRun RunCommandLine(const QString& AFolder, const TServer& AServer, const QString& ASqliteFile,
                                  const QString& ADatabase, const QString& ASourceTable, const QString& ATable,
                                  const QString& ADestFields, const QString& ALoadType = QStringLiteral("0"),
                                  const QString& AUpdateKey = QString()) {
  const QString session = AFolder + "/append.uld";
  QFile file(session);
  if (!file.open(QIODevice::WriteOnly)) Fail("cannot write " + session);
  file.write(("[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\nSourceTable=" +
              ASourceTable + "\r\nMapColumns=0\r\nDestTable=" + ATable + "\r\nLoadType=" + ALoadType +
              (AUpdateKey.isEmpty() ? QString() : "\r\nUpdateKey=" + AUpdateKey) + "\r\nDestFields=" + ADestFields +
              "\r\nErrorsToAllow=0\r\n")
                 .toUtf8());
  file.close();
  const QString logFile = AFolder + "/cmdline.log";
  QList<QByteArray> arguments{QByteArrayLiteral(TANDREL_EXECUTABLE)};
  for (const QString& argument :
       QStringList{"session=" + session, "logfile=" + logFile} + LogonArguments(AServer, ASqliteFile, ADatabase))
    arguments << argument.toUtf8();
  std::vector<char*> argv;
  for (QByteArray& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  QElapsedTimer timer;
  timer.start();
  pid_t pid = 0;
  if (const int error = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ); error != 0)
    Fail("cannot start " + QStringLiteral(TANDREL_EXECUTABLE) + ": " + QString::fromLocal8Bit(std::strerror(error)));
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) Fail("lost the command-line run: " + QString::fromLocal8Bit(std::strerror(errno)));
  TCmdLineRun run;
  run.Seconds = timer.nsecsElapsed() / 1e9;
  run.UserSeconds = Seconds(usage.ru_utime);
  run.SystemSeconds = Seconds(usage.ru_stime);
  run.PeakKib = usage.ru_maxrss;
  QFile log(logFile);
  if (log.open(QIODevice::ReadOnly)) run.Log = QString::fromUtf8(log.readAll());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail(QString("the command-line run ended with status %1:\n%2").arg(status).arg(run.Log));
  return run;
}

}  // namespace LoadRuns
