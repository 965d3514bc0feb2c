// Text files, probes and folders.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "foundation/FileUtil.h"
#include "tests/support/TestEnv.h"

TEST(FileUtil, WriteProbeNeverChangesAnExistingFile) {
  const QString dir = TestEnv::NewTempDir();
  const QString existing = TestEnv::WriteFile(dir + "/keep.csv", "precious\r\n");
  EXPECT_EQ(GetFileWriteError(existing), "");
  EXPECT_EQ(TestEnv::ReadFile(existing), "precious\r\n");

  EXPECT_EQ(GetFileWriteError(dir + "/new.csv"), "");
  EXPECT_FALSE(QFileInfo::exists(dir + "/new.csv"));

  const QString error = GetFileWriteError(dir + "/missing/x.csv");
  EXPECT_TRUE(error.contains("No such file or directory")) << error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(dir + "/missing"));
}

TEST(FileUtil, ReadTextFromFileHonoursByteOrderMarks) {
  const QString dir = TestEnv::NewTempDir();
  const QString expected = QString::fromUtf8("\xC3\xA4" "b\r\nc\r\n");
  EXPECT_EQ(ReadTextFromFile(TestEnv::WriteFile(dir + "/u8", "\xC3\xA4" "b\nc")), expected);
  EXPECT_EQ(ReadTextFromFile(TestEnv::WriteFile(dir + "/bom", "\xEF\xBB\xBF\xC3\xA4" "b\r\nc\r\n")), expected);
  EXPECT_EQ(ReadTextFromFile(TestEnv::WriteFile(dir + "/le", QByteArray("\xFF\xFE\xE4\x00" "b\x00\r\x00\n\x00" "c\x00", 12))),
            expected);
}

TEST(FileUtil, FileNameParts) {
  EXPECT_EQ(RemoveFileExtension("data.csv.csv"), "data.csv");
  EXPECT_EQ(RemoveFileExtension("a.b.a.b"), "a.b.a");
  EXPECT_EQ(RemoveFileExtension("name"), "name");
  EXPECT_EQ(RemoveFileExtension("/dir.x/name"), "/dir.x/name");
  EXPECT_EQ(ExtractFileBaseName("/home/u/Tandrel.uld"), "Tandrel");
}

TEST(FileUtil, CreateNestedDirsKeepsAbsolutePathsAbsolute) {
  const QString base = TestEnv::NewTempDir();
  CreateNestedDirs(base + "/a/b/c");
  EXPECT_TRUE(QFileInfo(base + "/a/b/c").isDir());

  // A relative path grows below the current folder, not below "/".
  const QString previous = QDir::currentPath();
  QDir::setCurrent(base);
  CreateNestedDirs("rel/x");
  QDir::setCurrent(previous);
  EXPECT_TRUE(QFileInfo(base + "/rel/x").isDir());
}
