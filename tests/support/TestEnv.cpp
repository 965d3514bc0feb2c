#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QUuid>
#include <QWidget>
#include <stdexcept>

namespace TestEnv {

QString Home() {
  return qEnvironmentVariable("HOME");
}

QString NewTempDir() {
  const QString path = Home() + "/tmp-" + QUuid::createUuid().toString(QUuid::Id128).left(12);
  QDir().mkpath(path);
  return path;
}

QString TestDataPath(const QString& relativePath) {
  return QStringLiteral(TANDREL_SOURCE_ROOT) + "/tests/data/" + relativePath;
}

QString CopyTestData(const QString& relativePath) {
  const QString source = TestDataPath(relativePath);
  const QString target = NewTempDir() + "/" + QFileInfo(source).fileName();
  if (!QFile::copy(source, target)) throw std::runtime_error("cannot copy test data " + source.toStdString());
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
  return target;
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write " + path.toStdString());
  return path;
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void SaveScreenshotIfAsked(QWidget* widget, const QString& name) {
  const QString folder = qEnvironmentVariable("TANDREL_SCREENSHOT_DIR");
  if (folder.isEmpty() || !widget) return;
  QDir().mkpath(folder);
  QCoreApplication::processEvents();
  widget->grab().save(folder + "/" + name + ".png");
}

bool InCI() {
  const QString ci = qEnvironmentVariable("CI").toLower();
  return !ci.isEmpty() && ci != "0" && ci != "false";
}

static QString Env(const char* name) {
  return qEnvironmentVariable(name);
}

std::optional<MysqlServer> Mysql() {
  if (Env("TANDREL_TEST_MYSQL_PORT").isEmpty()) return std::nullopt;
  MysqlServer s;
  s.Host = Env("TANDREL_TEST_MYSQL_HOST");
  s.Port = Env("TANDREL_TEST_MYSQL_PORT").toInt();
  s.AdminUser = Env("TANDREL_TEST_MYSQL_ADMIN_USER");
  s.AdminPassword = Env("TANDREL_TEST_MYSQL_ADMIN_PASSWORD");
  s.User = Env("TANDREL_TEST_MYSQL_USER");
  s.Password = Env("TANDREL_TEST_MYSQL_PASSWORD");
  s.Socket = Env("TANDREL_TEST_MYSQL_SOCKET");
  return s;
}

std::optional<SshServer> Ssh() {
  if (Env("TANDREL_TEST_SSH_PORT").isEmpty()) return std::nullopt;
  SshServer s;
  s.Host = Env("TANDREL_TEST_SSH_HOST");
  s.Port = Env("TANDREL_TEST_SSH_PORT").toInt();
  s.User = Env("TANDREL_TEST_SSH_USER");
  s.Password = Env("TANDREL_TEST_SSH_PASSWORD");
  return s;
}

}  // namespace TestEnv
