// The private servers that ctest starts really serve: MariaDB answers over
// TCP, and sshd forwards a local port to it.

#include <gtest/gtest.h>
#include <mysql.h>

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QThread>

#include "tests/support/TestEnv.h"

namespace {

QString QueryOne(const QString& host, int port, const QString& user, const QString& password,
                 const QString& sql) {
  MYSQL* mysql = mysql_init(nullptr);
  unsigned int timeout = 10;
  mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  if (!mysql_real_connect(mysql, host.toUtf8(), user.toUtf8(), password.toUtf8(), nullptr, port,
                          nullptr, 0)) {
    const QString error = mysql_error(mysql);
    mysql_close(mysql);
    return "error: " + error;
  }
  QString value;
  if (mysql_query(mysql, sql.toUtf8()) == 0) {
    MYSQL_RES* result = mysql_store_result(mysql);
    if (MYSQL_ROW row = result ? mysql_fetch_row(result) : nullptr) value = QString::fromUtf8(row[0]);
    if (result) mysql_free_result(result);
  } else {
    value = "error: " + QString(mysql_error(mysql));
  }
  mysql_close(mysql);
  return value;
}

int FreeLocalPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

}  // namespace

TEST(TestServers, MariadbAnswersOverTcpForBothUsers) {
  TANDREL_REQUIRE_MYSQL();
  const auto db = *TestEnv::Mysql();
  EXPECT_EQ(QueryOne(db.Host, db.Port, db.AdminUser, db.AdminPassword, "select 40+2"), "42");
  EXPECT_EQ(QueryOne(db.Host, db.Port, db.User, db.Password, "select current_user()"),
            db.User + "@%");
}

TEST(TestServers, OrdinaryUserIsLimitedToTestDatabases) {
  TANDREL_REQUIRE_MYSQL();
  const auto db = *TestEnv::Mysql();
  EXPECT_TRUE(QueryOne(db.Host, db.Port, db.User, db.Password, "create database not_for_tests")
                  .startsWith("error: Access denied"));
}

TEST(TestServers, SshdForwardsALocalPortToMariadb) {
  TANDREL_REQUIRE_MYSQL();
  TANDREL_REQUIRE_SSH();
  const auto db = *TestEnv::Mysql();
  const auto ssh = *TestEnv::Ssh();
  const int localPort = FreeLocalPort();

  // The OpenSSH client reads the password from an askpass helper.
  const QString askpass = TestEnv::WriteFile(TestEnv::NewTempDir() + "/askpass.sh",
                                             "#!/bin/sh\necho \"$TANDREL_TEST_ASKPASS\"\n");
  QFile::setPermissions(askpass, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcess client;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("SSH_ASKPASS", askpass);
  env.insert("SSH_ASKPASS_REQUIRE", "force");
  env.insert("TANDREL_TEST_ASKPASS", ssh.Password);
  client.setProcessEnvironment(env);
  client.setProcessChannelMode(QProcess::MergedChannels);
  client.start("ssh", {"-N", "-o", "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null",
                       "-o", "PreferredAuthentications=password", "-o", "ExitOnForwardFailure=yes",
                       "-p", QString::number(ssh.Port), "-L",
                       QString("127.0.0.1:%1:127.0.0.1:%2").arg(localPort).arg(db.Port),
                       ssh.User + "@" + ssh.Host});
  ASSERT_TRUE(client.waitForStarted());

  QString answer;
  for (int i = 0; i < 100 && client.state() == QProcess::Running; ++i) {
    answer = QueryOne("127.0.0.1", localPort, db.User, db.Password, "select 'via ssh'");
    if (answer == "via ssh") break;
    QThread::msleep(100);
  }
  const QByteArray clientOutput = client.readAll();
  client.kill();
  client.waitForFinished();
  EXPECT_EQ(answer, "via ssh") << clientOutput.toStdString();
}
