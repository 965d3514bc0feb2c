// The registry store keeps typed values per key path in one private file.

#include <gtest/gtest.h>

#include <QFile>

#include "platform/runtime/Exception.h"
#include "platform/runtime/Registry.h"
#include "tests/support/TestEnv.h"

TEST(Registry, StoreLivesUnderTheUsersConfigFolder) {
  EXPECT_EQ(TRegistry::StorePath(), TestEnv::Home() + "/.config/Korvanta/registry.ini");
}

TEST(Registry, ValuesSurviveAndMatchWithoutRegardToCase) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Korvanta\\Tandrel", true));
    reg.WriteString("NotShowLaunch", "-1");
    reg.WriteInteger("Port", 3306);
    reg.WriteString("Multi", "line\r\nwith = and \\ and ]");
  }
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\software\\korvanta\\TANDREL", false));
  EXPECT_EQ(reg.ReadString("notshowlaunch"), "-1");
  EXPECT_EQ(reg.ReadInteger("PORT"), 3306);
  EXPECT_EQ(reg.ReadString("Multi"), "line\r\nwith = and \\ and ]");
  EXPECT_EQ(reg.GetValueNames(), QStringList({"NotShowLaunch", "Port", "Multi"}));
}

TEST(Registry, MissingOrMistypedValues) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Korvanta\\MysqlList\\root@db:3306:x", true));
  reg.WriteString("Server", "db");
  reg.WriteInteger("Port", 3306);
  EXPECT_EQ(reg.ReadString("Missing"), "");
  EXPECT_FALSE(reg.ValueExists("Missing"));
  try {
    reg.ReadInteger("SSHPort");
    FAIL() << "a missing DWORD must raise";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid data type for 'SSHPort'");
  }
  EXPECT_THROW(reg.ReadInteger("Server"), Exception);
  EXPECT_THROW(reg.ReadString("Port"), Exception);
}

TEST(Registry, SubKeysAreListedAndDeletedWithTheirChildren) {
  TRegistry reg;
  for (const char* entry : {"b@x", "A@y", "LastTime"}) ASSERT_TRUE(reg.OpenKey(QString("Software\\Korvanta\\SqliteList\\") + entry, true));
  ASSERT_TRUE(reg.OpenKey("Software\\Korvanta\\SqliteList\\b@x\\deeper", true));
  ASSERT_TRUE(reg.OpenKey("Software\\Korvanta\\SqliteList", false));
  EXPECT_EQ(reg.GetKeyNames(), QStringList({"A@y", "b@x", "LastTime"}));
  EXPECT_TRUE(reg.DeleteKey("Software\\Korvanta\\SqliteList\\b@x"));
  EXPECT_FALSE(reg.KeyExists("Software\\Korvanta\\SqliteList\\b@x\\deeper"));
  EXPECT_EQ(reg.GetKeyNames(), QStringList({"A@y", "LastTime"}));
}

TEST(Registry, SlashesBelongToTheKeyName) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Korvanta\\SqliteList\\/home/u/chinook.db", true));
  reg.WriteString("Database", "/home/u/chinook.db");
  ASSERT_TRUE(reg.OpenKey("Software\\Korvanta\\SqliteList", false));
  EXPECT_EQ(reg.GetKeyNames(), QStringList({"/home/u/chinook.db"}));
  EXPECT_FALSE(reg.KeyExists("Software\\Korvanta\\SqliteList\\home"));
}

TEST(Registry, OpeningWithoutCreateDoesNotMakeTheKey) {
  TRegistry reg;
  EXPECT_FALSE(reg.OpenKey("Software\\Nobody", false));
  EXPECT_FALSE(reg.KeyExists("Software\\Nobody"));
  EXPECT_FALSE(QFile::exists(TRegistry::StorePath()));
}

TEST(Registry, StoreFileIsPrivate) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Korvanta\\MysqlList\\e", true));
  reg.WriteString("Password", "x");
  EXPECT_EQ(QFile::permissions(TRegistry::StorePath()) & 0x0FFF,
            QFile::ReadUser | QFile::WriteUser);  // 0600
}
