#pragma once
// What every test program shares: a private home folder per test case, the
// test data of the source tree, and the private servers started by ctest.

#include <QString>
#include <optional>

class QWidget;

namespace TestEnv {

// The folder that HOME, XDG_CONFIG_HOME and the documents folder point into
// while the current test case runs; removed when it ends.
QString Home();
// A fresh empty folder inside Home().
QString NewTempDir();
// A path under tests/data of the source tree.
QString TestDataPath(const QString& relativePath);
// Copies a file of tests/data into a fresh temp folder and returns the copy.
QString CopyTestData(const QString& relativePath);
// Writes bytes to a file (folders created) and returns its path.
QString WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// Saves a picture of the widget as <name>.png in the folder that
// TANDREL_SCREENSHOT_DIR names, so that a person can look at a window;
// nothing when the variable is not set.
void SaveScreenshotIfAsked(QWidget* widget, const QString& name);

bool InCI();

struct MysqlServer {
  QString Host;
  int Port = 0;
  QString AdminUser, AdminPassword;  // all privileges
  QString User, Password;            // limited to databases named tandrel_test%
  QString Socket;
};
std::optional<MysqlServer> Mysql();

struct SshServer {
  QString Host;
  int Port = 0;
  QString User, Password;
};
std::optional<SshServer> Ssh();

}  // namespace TestEnv

// A server test skips when the server is not running, except in CI, where it
// fails: CI must never pass by skipping.
#define TANDREL_REQUIRE_SERVER(available, what)                                  \
  do {                                                                           \
    if (!(available)) {                                                          \
      if (TestEnv::InCI()) FAIL() << what << " is not running (run through ctest)"; \
      GTEST_SKIP() << what << " is not running (run through ctest)";             \
    }                                                                            \
  } while (0)
#define TANDREL_REQUIRE_MYSQL() TANDREL_REQUIRE_SERVER(TestEnv::Mysql().has_value(), "The test MariaDB server")
#define TANDREL_REQUIRE_SSH() TANDREL_REQUIRE_SERVER(TestEnv::Ssh().has_value(), "The test sshd")

// Readable QString values in test failure messages.
#include "tests/support/QtPrinters.h"
