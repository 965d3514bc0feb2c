#pragma once
// A MariaDB server of one test's own, for tests that kill or restart the
// server while a run writes to it (the shared test server serves tests that
// run in parallel, so it must stay up). It is installed into a fresh folder
// of the test's home and listens on a free port of 127.0.0.1, with the two
// users of the shared server; commits are durable, so what a killed server
// committed is there after it started again. While the object lives, the
// TANDREL_TEST_MYSQL_* variables name this server, so TestEnv::Mysql() and
// every helper built on it reach it.

#include <QProcess>
#include <QString>
#include <memory>

#include "tests/support/TestEnv.h"

class TPrivateMariadb {
 public:
  // Installs and starts the server; throws std::runtime_error when it cannot.
  TPrivateMariadb();
  // Kills the server and gives the variables back their earlier values.
  ~TPrivateMariadb();
  TPrivateMariadb(const TPrivateMariadb&) = delete;
  TPrivateMariadb& operator=(const TPrivateMariadb&) = delete;

  const TestEnv::MysqlServer& Server() const { return FServer; }
  bool Running() const;
  // kill -9: the server goes at once, in the middle of whatever it does.
  void Kill();
  // A graceful shutdown (SIGTERM), waited for.
  void Stop();
  // Starts again on the same port and data; waits until it answers.
  void Start();
  void Restart() {
    Stop();
    Start();
  }
  // Runs statements as the server's root user (through its socket).
  void Exec(const QString& ASql);

 private:
  QString Client(const QString& AProgram, const QStringList& AArguments, const QByteArray& AInput = {});
  void Install();

  QString FDir;
  TestEnv::MysqlServer FServer;
  std::unique_ptr<QProcess> FProcess;
  QList<QPair<QByteArray, QByteArray>> FSavedEnvironment;
};
