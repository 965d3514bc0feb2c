#include "tests/support/PrivateMariadb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <QUuid>
#include <stdexcept>
#include <pwd.h>
#include <unistd.h>

namespace {

const QStringList SystemFolders{"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin"};
// Small: each test that needs a server of its own has one.
const QStringList InnodbOptions{"--innodb-buffer-pool-size=32M", "--innodb-log-file-size=8M"};

QString Program(const QString& AName) {
  QString path = QStandardPaths::findExecutable(AName);
  if (path.isEmpty()) path = QStandardPaths::findExecutable(AName, SystemFolders);
  if (path.isEmpty()) throw std::runtime_error(AName.toStdString() + " not found: run scripts/setup");
  return path;
}

int FreePort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("no free port");
  return probe.serverPort();
}

QString Secret() {
  return QUuid::createUuid().toString(QUuid::Id128).left(20);
}

// The account the server runs as and its root logs in through the socket
// as, like the shared test server's.
QString UserName() {
  const passwd* account = getpwuid(getuid());
  return account ? QString::fromLocal8Bit(account->pw_name) : QStringLiteral("root");
}

}  // namespace

TPrivateMariadb::TPrivateMariadb() : FDir(TestEnv::NewTempDir() + "/mariadb") {
  Install();
  FServer.Host = QStringLiteral("127.0.0.1");
  FServer.Socket = FDir + "/mysqld.sock";
  for (int attempt = 0; attempt < 5 && !Running(); ++attempt) {
    FServer.Port = FreePort();
    try {
      Start();
    } catch (const std::runtime_error&) {
      if (attempt == 4) throw;
    }
  }
  FServer.AdminUser = QStringLiteral("tandrel_admin");
  FServer.AdminPassword = Secret();
  FServer.User = QStringLiteral("tandrel_user");
  FServer.Password = Secret();
  Exec("CREATE USER 'tandrel_admin'@'%' IDENTIFIED BY '" + FServer.AdminPassword +
       "'; GRANT ALL PRIVILEGES ON *.* TO 'tandrel_admin'@'%' WITH GRANT OPTION; "
       "CREATE USER 'tandrel_user'@'%' IDENTIFIED BY '" + FServer.Password +
       "'; GRANT ALL PRIVILEGES ON `tandrel\\_test%`.* TO 'tandrel_user'@'%'; FLUSH PRIVILEGES;");

  const QList<QPair<const char*, QString>> variables{{"TANDREL_TEST_MYSQL_HOST", FServer.Host},
                                                     {"TANDREL_TEST_MYSQL_PORT", QString::number(FServer.Port)},
                                                     {"TANDREL_TEST_MYSQL_ADMIN_USER", FServer.AdminUser},
                                                     {"TANDREL_TEST_MYSQL_ADMIN_PASSWORD", FServer.AdminPassword},
                                                     {"TANDREL_TEST_MYSQL_USER", FServer.User},
                                                     {"TANDREL_TEST_MYSQL_PASSWORD", FServer.Password},
                                                     {"TANDREL_TEST_MYSQL_SOCKET", FServer.Socket}};
  for (const auto& [name, value] : variables) {
    FSavedEnvironment.append({name, qgetenv(name)});
    qputenv(name, value.toUtf8());
  }
}

TPrivateMariadb::~TPrivateMariadb() {
  for (const auto& [name, value] : FSavedEnvironment) qputenv(name.constData(), value);
  if (Running()) Kill();
}

void TPrivateMariadb::Install() {
  // Temporary tables of its own: the servers of tests running side by side
  // must not meet in /tmp.
  QDir().mkpath(FDir + "/tmp");
  Client(Program("mariadb-install-db"), QStringList{"--no-defaults", "--datadir=" + FDir + "/data",
                                                    "--tmpdir=" + FDir + "/tmp", "--user=" + UserName(),
                                                    "--auth-root-authentication-method=socket", "--skip-test-db"} +
                                            InnodbOptions);
}

bool TPrivateMariadb::Running() const {
  return FProcess && FProcess->state() != QProcess::NotRunning;
}

void TPrivateMariadb::Start() {
  if (Running()) return;
  FProcess = std::make_unique<QProcess>();
  FProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  FProcess->setStandardOutputFile(QProcess::nullDevice());
  FProcess->start(Program("mariadbd"),
                  QStringList{"--no-defaults", "--user=" + UserName(), "--datadir=" + FDir + "/data",
                              "--tmpdir=" + FDir + "/tmp", "--socket=" + FServer.Socket, "--port=" + QString::number(FServer.Port),
                              "--bind-address=127.0.0.1", "--log-error=" + FDir + "/error.log",
                              "--pid-file=" + FDir + "/mariadbd.pid", "--skip-name-resolve", "--skip-log-bin",
                              "--innodb-flush-log-at-trx-commit=1", "--max-connections=100",
                              "--character-set-server=utf8mb4", "--collation-server=utf8mb4_general_ci"} +
                      InnodbOptions);
  if (!FProcess->waitForStarted(10000)) throw std::runtime_error("mariadbd did not start");
  const QDeadlineTimer deadline(60000);
  while (!deadline.hasExpired()) {
    if (!Running()) break;
    QProcess ping;
    ping.start(Program("mariadb-admin"),
               {"--no-defaults", "--socket=" + FServer.Socket, "-u", UserName(), "--connect-timeout=2", "ping"});
    if (ping.waitForFinished(5000) && ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0) return;
    QThread::msleep(50);
  }
  const QString log = QString::fromUtf8(TestEnv::ReadFile(FDir + "/error.log")).right(2000);
  if (Running()) Kill();
  throw std::runtime_error("mariadbd did not answer: " + log.toStdString());
}

void TPrivateMariadb::Kill() {
  if (!Running()) return;
  FProcess->kill();
  FProcess->waitForFinished(30000);
}

void TPrivateMariadb::Stop() {
  if (!Running()) return;
  FProcess->terminate();
  if (!FProcess->waitForFinished(60000)) Kill();
}

void TPrivateMariadb::Exec(const QString& ASql) {
  Client(Program("mariadb"), {"--no-defaults", "--socket=" + FServer.Socket, "-u", UserName()}, ASql.toUtf8());
}

QString TPrivateMariadb::Client(const QString& AProgram, const QStringList& AArguments, const QByteArray& AInput) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(AProgram, AArguments);
  if (!process.waitForStarted(10000)) throw std::runtime_error(AProgram.toStdString() + " did not start");
  process.write(AInput);
  process.closeWriteChannel();
  const bool finished = process.waitForFinished(120000);
  const QString output = QString::fromUtf8(process.readAll());
  if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    throw std::runtime_error(AProgram.toStdString() + " failed: " + output.toStdString());
  return output;
}
