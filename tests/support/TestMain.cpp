// The main of every test program: loads the addresses of the private test
// servers into the environment, gives each test case its own home folder, and
// runs the cases inside a QApplication on the offscreen platform, with the
// conventions the program's windows follow (WidgetConventions.h).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "platform/widgets/WidgetConventions.h"
#include "tests/support/PrivateHome.h"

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
    FHome = std::make_unique<TPrivateHome>(!qEnvironmentVariableIsEmpty("TANDREL_KEEP_TEST_DIRS"));
  }
  void OnTestEnd(const testing::TestInfo&) override { FHome.reset(); }

 private:
  std::unique_ptr<TPrivateHome> FHome;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  LoadServerEnvironment();
  QTemporaryDir runtimeDir(QDir::tempPath() + "/tandrel-runtime-XXXXXX");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  InstallWidgetConventions();
  testing::UnitTest::GetInstance()->listeners().Append(new PrivateHomePerTest);
  return RUN_ALL_TESTS();
}
