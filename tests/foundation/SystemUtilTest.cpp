// Registry, version and system helpers.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/RegUtil.h"
#include "foundation/RegistryUtil.h"
#include "foundation/SystemUtil.h"
#include "foundation/VersionUtil.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/FileVersion.h"
#include "platform/runtime/Registry.h"
#include "tests/support/TestEnv.h"

TEST(RegUtil, ReadingAMissingValueCreatesItEmpty) {
  EXPECT_EQ(ReadRegString("Software\\Korvanta\\Tandrel", "NotNotifyUpdate"), "");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Korvanta\\Tandrel", false));
  EXPECT_TRUE(reg.ValueExists("NotNotifyUpdate"));
  WriteRegString("Software\\Korvanta\\Tandrel", "NotNotifyUpdate", "False");
  EXPECT_EQ(ReadRegistryString("Software\\Korvanta\\Tandrel", "notnotifyupdate"), "False");
}

TEST(VersionUtil, SplitVersion) {
  struct Case { QString Text; QString Parts[4]; } cases[] = {
      {"2.5.1.0", {"2", "5", "1", "0"}},
      {"2.10.3.4", {"2", "10", "3", "4"}},
      {"x.x.x.x", {"x", "x", "x", "x"}},
      {"3.1", {"3", "1", "x", "x"}},
      {"1..2.3.4", {"1", "x", "2", "3.4"}},
  };
  for (const Case& c : cases) {
    const TVersionParts p = SplitVersion(c.Text);
    EXPECT_EQ(QStringList({p.Major, p.Minor, p.Release, p.Build}),
              QStringList({c.Parts[0], c.Parts[1], c.Parts[2], c.Parts[3]}))
        << c.Text.toStdString();
  }
}

TEST(VersionUtil, OnlyTheProgramCarriesAVersion) {
  const QString other = TestEnv::WriteFile(TestEnv::NewTempDir() + "/plain.bin", "x");
  EXPECT_EQ(GetFileVersionString(other), "x.x.x.x");
  EXPECT_EQ(GetVersionMajorMinor(other), "x.x");
  EXPECT_EQ(GetFileVersionString(FileVersion::ProgramPath()), FileVersion::ProgramVersion());
  EXPECT_TRUE(GetFileVersionText(FileVersion::ProgramPath()).contains(" build "));
  EXPECT_TRUE(GetFileVersionText(other).startsWith("GetFileVersionInfo failed: ("));
  EXPECT_EQ(GetAppVersionText(), FileVersion::ProgramVersion() + " (" + GetProgramArch() + ")");
}

TEST(SystemUtil, BinaryArchitecture) {
  EXPECT_EQ(GetBinaryArch(FileVersion::ProgramPath()), GetProgramArch() == "x64" ? "x64" : "x86");
  EXPECT_EQ(GetBinaryArch(TestEnv::WriteFile(TestEnv::NewTempDir() + "/t.txt", "text")), "x86");
  EXPECT_EQ(GetBinaryArch("/no/such/file"), "x86");
  EXPECT_EQ(GetAccessPath(), "");  // created empty by the read
  EXPECT_EQ(GetAccessVersion(), "");
}

TEST(SystemUtil, AppDataSubDirIsCreatedUnderTheConfigFolder) {
  const QString dir = GetAppDataSubDir("Tandrel");
  EXPECT_EQ(dir, TestEnv::Home() + "/.config/Tandrel/");
  EXPECT_TRUE(QFileInfo(dir).isDir());
  EXPECT_EQ(GetExceptionLogPath("Tandrel"), dir + "exception.log");
  EXPECT_EQ(GetMyDocumentsDir(), TestEnv::Home() + "/Documents");
}

// Two runs that start at once on a new account (two scheduled runs of the
// same minute) each make the folder: whoever comes second finds it there,
// which is as good. A name with a folder in it gets every level.
TEST(SystemUtil, AppDataSubDirRacedByManyThreadsIsMadeForAllOfThem) {
  constexpr int Threads = 8;
  const struct {
    const char* Name;
    const char* Folder;
  } cases[] = {
      {"a fresh folder", "Race%1"},
      {"a folder two levels down", "Race%1/logs/old"},
  };
  for (const auto& c : cases) {
    int failures = 0;
    QString failure;
    for (int round = 0; round < 100; ++round) {
      const QString name = QString(c.Folder).arg(round);
      std::latch start(Threads);
      std::mutex lock;
      std::vector<std::thread> threads;
      for (int i = 0; i < Threads; ++i)
        threads.emplace_back([&] {
          start.arrive_and_wait();
          try {
            GetAppDataSubDir(name);
          } catch (const Exception& e) {
            const std::lock_guard<std::mutex> guard(lock);
            ++failures;
            failure = e.Message();
          }
        });
      for (std::thread& thread : threads) thread.join();
      EXPECT_TRUE(QFileInfo(TestEnv::Home() + "/.config/" + name).isDir()) << c.Name;
    }
    EXPECT_EQ(failures, 0) << c.Name << ": " << failure.toStdString();
  }
}

TEST(SystemUtil, AppDataSubDirThatCannotBeMadeRaises) {
  TestEnv::WriteFile(TestEnv::Home() + "/.config/Blocked", "a file where the folder should be");
  try {
    GetAppDataSubDir("Blocked");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot create \"" + TestEnv::Home() + "/.config/Blocked\"");
  }
}

TEST(SystemUtil, PortProbeSeesAListeningPort) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  EXPECT_TRUE(IsPortListening(server.serverPort()));
  const int port = server.serverPort();
  server.close();
  EXPECT_FALSE(IsPortListening(port));
}
