// The main of every test program: loads the addresses of the private test
// servers into the environment, gives each test case its own home folder, and
// runs the cases inside a QApplication on the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

// The server start scripts write NAME=value lines into <dir>/*.env.
void LoadServerEnvironment() {
  QDir dir(QStringLiteral(TANDREL_TEST_SERVERS_DIR));
  for (const QString& name : dir.entryList({"*.env"}, QDir::Files)) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    while (!file.atEnd()) {
      const QByteArray line = file.readLine().trimmed();
      const int eq = line.indexOf('=');
      if (eq <= 0 || line.startsWith('#')) continue;
      const QByteArray key = line.left(eq);
      if (qEnvironmentVariableIsEmpty(key.constData())) qputenv(key.constData(), line.mid(eq + 1));
    }
  }
}

class PrivateHomePerTest : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    FHome = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/tandrel-test-XXXXXX");
    FHome->setAutoRemove(qEnvironmentVariableIsEmpty("TANDREL_KEEP_TEST_DIRS"));
    const QByteArray home = QFile::encodeName(FHome->path());
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    qputenv("XDG_STATE_HOME", home + "/.local/state");
    qputenv("XDG_RUNTIME_DIR", home + "/.runtime");
    qunsetenv("XDG_DOCUMENTS_DIR");
    QDir().mkpath(FHome->path() + "/.config");
    QDir().mkpath(FHome->path() + "/Documents");
    QDir().mkpath(FHome->path() + "/.runtime");
    QFile::setPermissions(FHome->path() + "/.runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  void OnTestEnd(const testing::TestInfo&) override { FHome.reset(); }

 private:
  std::unique_ptr<QTemporaryDir> FHome;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  LoadServerEnvironment();
  QTemporaryDir runtimeDir(QDir::tempPath() + "/tandrel-runtime-XXXXXX");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new PrivateHomePerTest);
  return RUN_ALL_TESTS();
}
