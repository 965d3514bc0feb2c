// The logon options of both kinds: round trips through the registry store,
// a session file's logon section and command-line text, the stored values
// as other runs and other programs read them, entries written by older
// runs, the checks and the copying into a connection.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <memory>

#include "dbaccess/logon/SSHConnection.h"
#include "dbaccess/mysql/MysqlDBLogonOption.h"
#include "dbaccess/sqlite/SqliteDBLogonOption.h"
#include "foundation/CryptUtil.h"
#include "foundation/StringList.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Registry.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnv.h"

namespace {

const QString SqliteList = "Software\\Korvanta\\SqliteList";
const QString MysqlList = "Software\\Korvanta\\MysqlList";

// Every field of an option as one text, for comparing whole options.
QString Describe(const TDBLogonOption& option) {
  QStringList parts{"Password=" + option.Password, "SavePassword=" + QString::number(option.SavePassword),
                    "UseUnicode=" + option.UseUnicode, "UseSSH=" + QString::number(option.UseSSH)};
  if (option.UseSSH) {
    const TSSHConnectionOption& ssh = *option.SSHOption;
    parts << "SSHHost=" + ssh.SSHHost << "SSHPort=" + QString::number(ssh.SSHPort) << "SSHUserName=" + ssh.SSHUserName
          << "SSHSavePassword=" + QString::number(ssh.SSHSavePassword) << "SSHPassword=" + ssh.SSHPassword;
  }
  if (const auto* sqlite = dynamic_cast<const TSqliteDBLogonOption*>(&option)) parts << "Database=" + sqlite->Database;
  if (const auto* mysql = dynamic_cast<const TMysqlDBLogonOption*>(&option))
    parts << "Username=" + mysql->Username << "Server=" + mysql->Server << "Port=" + mysql->Port
          << "Database=" + mysql->Database;
  return parts.join(", ");
}

std::unique_ptr<TSqliteDBLogonOption> SqliteOption(const QString& file, const QString& password, bool savePassword) {
  auto option = std::make_unique<TSqliteDBLogonOption>();
  option->Database = file;
  option->Password = password;
  option->SavePassword = savePassword;
  option->UseUnicode = "True";
  return option;
}

std::unique_ptr<TMysqlDBLogonOption> MysqlOption(bool useSSH, bool savePasswords) {
  auto option = std::make_unique<TMysqlDBLogonOption>();
  option->Username = "root";
  option->Password = "pa'ss\"word";
  option->SavePassword = savePasswords;
  option->Server = "db.example";
  option->Port = "3307";
  option->Database = "shop";
  option->UseUnicode = "False";
  option->UseSSH = useSSH;
  option->SSHOption->SSHHost = "gate";
  option->SSHOption->SSHPort = 2222;
  option->SSHOption->SSHUserName = "tunnel";
  option->SSHOption->SSHPassword = "ssh secret";
  option->SSHOption->SSHSavePassword = savePasswords;
  return option;
}

struct StoreCase {
  const char* Name;
  std::function<std::unique_ptr<TDBLogonOption>()> Make;
  std::function<std::unique_ptr<TDBLogonOption>()> MakeEmpty;
};

void PrintTo(const StoreCase& c, std::ostream* out) {
  *out << c.Name;
}

const StoreCase StoreCases[] = {
    {"sqlite_with_saved_password", [] { return SqliteOption("/data/a b/chinook.db", "pw", true); },
     [] { return std::make_unique<TSqliteDBLogonOption>(); }},
    {"sqlite_without_saved_password", [] { return SqliteOption("/data/c.db", "pw", false); },
     [] { return std::make_unique<TSqliteDBLogonOption>(); }},
    {"mysql_through_ssh_with_saved_passwords", [] { return MysqlOption(true, true); },
     [] { return std::make_unique<TMysqlDBLogonOption>(); }},
    {"mysql_through_ssh_without_saved_passwords", [] { return MysqlOption(true, false); },
     [] { return std::make_unique<TMysqlDBLogonOption>(); }},
    {"mysql_direct", [] { return MysqlOption(false, true); }, [] { return std::make_unique<TMysqlDBLogonOption>(); }},
};

class LogonOptionStore : public testing::TestWithParam<StoreCase> {};

TEST_P(LogonOptionStore, RegistryKeepsPasswordsOnlyWhenAskedTo) {
  const auto saved = GetParam().Make();
  saved->SaveToRegistry("entry");
  const auto loaded = GetParam().MakeEmpty();
  loaded->LoadFromRegistry("entry");

  auto expected = GetParam().Make();
  if (!expected->SavePassword) expected->Password = "";
  if (!expected->SSHOption->SSHSavePassword) expected->SSHOption->SSHPassword = "";
  EXPECT_EQ(Describe(*loaded), Describe(*expected));
  EXPECT_TRUE(loaded->PasswordEncrypted);
  EXPECT_EQ(loaded->SSHOption->SSHPasswordEncrypted, saved->UseSSH);
}

TEST_P(LogonOptionStore, SessionSectionKeepsEveryPassword) {
  const QString file = TestEnv::NewTempDir() + "/session.uld";
  const auto saved = GetParam().Make();
  saved->SaveToIni(file, "TargetDB");
  const auto loaded = GetParam().MakeEmpty();
  loaded->LoadFromIni(file, "TargetDB");
  EXPECT_EQ(Describe(*loaded), Describe(*GetParam().Make()));

  const QByteArray text = TestEnv::ReadFile(file);
  EXPECT_FALSE(text.contains("pw\r") || text.contains("secret")) << "passwords are stored encrypted";
  EXPECT_EQ(QFile::permissions(file) & 0x0FFF, QFile::ReadUser | QFile::WriteUser) << "session files hold passwords";
}

INSTANTIATE_TEST_SUITE_P(Cases, LogonOptionStore, testing::ValuesIn(StoreCases),
                         [](const testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.Name); });

// Passwords of every script, each side's and the tunnel's, through both
// stores: each comes back as typed, and one whose characters fit a byte
// each is stored as earlier runs stored it.
TEST(LogonOptionPasswords, EveryPasswordComesBackFromBothStores) {
  const struct {
    QString Password;
    bool Wide;  // a character beyond U+00FF
  } cases[] = {
      {"plain ascii", false},
      {QString::fromUtf8("Grüße ÿ"), false},
      {QString::fromUtf8("pw€"), true},
      {QString::fromUtf8("密码"), true},
      {QString::fromUtf8("pw😀"), true},
  };
  const QString file = TestEnv::NewTempDir() + "/session.uld";
  for (const auto& [password, wide] : cases) {
    for (const bool inRegistry : {true, false}) {
      const std::string where = password.toStdString() + (inRegistry ? " in the registry" : " in a session file");
      for (const bool mysql : {true, false}) {
        std::unique_ptr<TDBLogonOption> saved, loaded;
        if (mysql) {
          saved = MysqlOption(true, true);
          loaded = std::make_unique<TMysqlDBLogonOption>();
        } else {
          saved = SqliteOption("/data/a.db", "", true);
          loaded = std::make_unique<TSqliteDBLogonOption>();
        }
        saved->Password = password;
        saved->SSHOption->SSHPassword = password + "!";
        QString stored, storedSsh;
        if (inRegistry) {
          saved->SaveToRegistry("entry");
          loaded->LoadFromRegistry("entry");
          TRegistry registry;
          ASSERT_TRUE(registry.OpenKey((mysql ? MysqlList : SqliteList) + "\\entry", false));
          stored = registry.ReadString("Password");
          if (mysql) storedSsh = registry.ReadString("SSHPassword");
        } else {
          saved->SaveToIni(file, "TargetDB");
          loaded->LoadFromIni(file, "TargetDB");
          stored = TIniFile(file).ReadString("TargetDB", "Password", "");
          if (mysql) storedSsh = TIniFile(file).ReadString("TargetDB", "SSHPassword", "");
        }
        EXPECT_EQ(Describe(*loaded), Describe(*saved)) << where;
        EXPECT_EQ(stored.startsWith(Utf8PasswordMarker), wide) << where << ": " << stored.toStdString();
        EXPECT_EQ(stored, EncryptPassword(password)) << where;
        if (mysql) {
          EXPECT_EQ(storedSsh, EncryptPassword(password + "!")) << where;
        }
      }
    }
  }
}

// A logon section as an earlier run wrote it, its passwords in the form of
// that run, still logs on with them.
TEST(LogonOptionPasswords, ASectionWrittenByAnEarlierRunStillReads) {
  const QString file = TestEnv::WriteFile(TestEnv::NewTempDir() + "/old.uld",
                                          "[TargetDB]\r\nSavePassword=1\r\nPasswordEncrypted=1\r\n"
                                          "Password=5DFCCB31AF817A95\r\nUseUnicode=1\r\nUseSSH=1\r\nDBType=Mysql\r\n"
                                          "SSHHost=gate\r\nSSHPort=2222\r\nSSHUserName=tunnel\r\nSSHSavePassword=1\r\n"
                                          "SSHPasswordEncrypted=1\r\nSSHPassword=9990136C0F181687\r\n"
                                          "Server=db.example\r\nPort=3307\r\nUsername=root\r\nDatabase=shop\r\n");
  TMysqlDBLogonOption option;
  option.LoadFromIni(file, "TargetDB");
  EXPECT_EQ(Describe(option), QString::fromUtf8("Password=secret, SavePassword=1, UseUnicode=True, UseSSH=1, "
                                                "SSHHost=gate, SSHPort=2222, SSHUserName=tunnel, SSHSavePassword=1, "
                                                "SSHPassword=Grüße, Username=root, Server=db.example, Port=3307, "
                                                "Database=shop"));
}

TEST(LogonOptionRegistry, WritesTypedValuesInTheirOrderUnderTheConnectionKey) {
  const auto option = MysqlOption(true, false);
  option->SaveToRegistry("SSH root@gate:3307:shop");

  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(MysqlList + "\\SSH root@gate:3307:shop", false));
  EXPECT_EQ(registry.GetValueNames(),
            QStringList({"Save Password", "PasswordEncrypted", "Password", "UseUnicode", "UseSSH", "SSHHost", "SSHPort",
                         "SSHUserName", "SSHSavePassword", "SSHPasswordEncrypted", "SSHPassword", "Server", "Port",
                         "Username", "Database"}));
  EXPECT_EQ(registry.ReadInteger("Save Password"), 0);
  EXPECT_EQ(registry.ReadInteger("PasswordEncrypted"), 1);
  EXPECT_EQ(registry.ReadString("Password"), "");
  EXPECT_EQ(registry.ReadInteger("UseUnicode"), 0);
  EXPECT_EQ(registry.ReadInteger("SSHPort"), 2222);
  EXPECT_EQ(registry.ReadString("SSHPassword"), "");
  EXPECT_EQ(registry.ReadInteger("Port"), 3307);
  EXPECT_EQ(registry.ReadString("Server"), "db.example");

  option->SavePassword = true;
  option->SaveToRegistry("SSH root@gate:3307:shop");
  const QString stored = registry.ReadString("Password");
  EXPECT_NE(stored, option->Password);
  EXPECT_EQ(DecryptPassword(stored), option->Password);
  EXPECT_EQ(QFile::permissions(TRegistry::StorePath()) & 0x0FFF, QFile::ReadUser | QFile::WriteUser)
      << "the registry store holds passwords";
}

TEST(LogonOptionRegistry, LeavesTheSshValuesOutWithoutSsh) {
  SqliteOption("/data/x.db", "", false)->SaveToRegistry("/data/x.db");
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(SqliteList + "\\/data/x.db", false));
  EXPECT_EQ(registry.GetValueNames(),
            QStringList({"Save Password", "PasswordEncrypted", "Password", "UseUnicode", "UseSSH", "Database"}));
  EXPECT_EQ(registry.ReadInteger("UseUnicode"), 1);
}

TEST(LogonOptionRegistry, NonNumericPortFailsAfterTheValuesBeforeIt) {
  const auto option = MysqlOption(false, false);
  option->Port = "abc";
  try {
    option->SaveToRegistry("broken");
    FAIL() << "a port that is no number cannot be stored";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
  }
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(MysqlList + "\\broken", false));
  EXPECT_EQ(registry.ReadString("Server"), "db.example");
  EXPECT_FALSE(registry.ValueExists("Username"));
}

// Entries as older runs (or a damaged store) left them.
struct OldEntryCase {
  const char* Name;
  bool Mysql;
  std::function<void(TRegistry&)> Write;
  QString Expected;  // Describe of the loaded option
};

void PrintTo(const OldEntryCase& c, std::ostream* out) {
  *out << c.Name;
}

class LogonOptionOldEntry : public testing::TestWithParam<OldEntryCase> {};

TEST_P(LogonOptionOldEntry, LoadsWithTheDefaultsOfMissingValues) {
  const OldEntryCase& c = GetParam();
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey((c.Mysql ? MysqlList : SqliteList) + "\\old", true));
    c.Write(registry);
  }
  std::unique_ptr<TDBLogonOption> option;
  if (c.Mysql) option = std::make_unique<TMysqlDBLogonOption>();
  else option = std::make_unique<TSqliteDBLogonOption>();
  option->LoadFromRegistry("old");
  EXPECT_EQ(Describe(*option), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogonOptionOldEntry,
    testing::Values(
        OldEntryCase{"password_stored_before_encryption", false,
                     [](TRegistry& r) {
                       r.WriteInteger("Save Password", 1);
                       r.WriteString("Password", "plain");
                       r.WriteInteger("UseUnicode", 1);
                       r.WriteString("Database", "/d.db");
                     },
                     "Password=plain, SavePassword=1, UseUnicode=True, UseSSH=0, Database=/d.db"},
        OldEntryCase{"nothing_but_the_file", false, [](TRegistry& r) { r.WriteString("Database", "/d.db"); },
                     "Password=, SavePassword=0, UseUnicode=0, UseSSH=0, Database=/d.db"},
        OldEntryCase{"mysql_without_port", true,
                     [](TRegistry& r) {
                       r.WriteString("Server", "h");
                       r.WriteString("Username", "u");
                     },
                     "Password=, SavePassword=0, UseUnicode=0, UseSSH=0, Username=u, Server=h, Port=3306, Database="},
        OldEntryCase{"ssh_without_port_and_save_flag", true,
                     [](TRegistry& r) {
                       r.WriteInteger("UseSSH", 1);
                       r.WriteString("SSHHost", "gate");
                       r.WriteString("SSHPassword", "kept plain");
                       r.WriteInteger("Port", 3310);
                     },
                     "Password=, SavePassword=0, UseUnicode=0, UseSSH=1, SSHHost=gate, SSHPort=22, SSHUserName=, "
                     "SSHSavePassword=0, SSHPassword=kept plain, Username=, Server=, Port=3310, Database="},
        OldEntryCase{"password_encrypted_by_an_earlier_run", false,
                     [](TRegistry& r) {
                       r.WriteInteger("Save Password", 1);
                       r.WriteInteger("PasswordEncrypted", 1);
                       r.WriteString("Password", "5DFCCB31AF817A95");
                       r.WriteString("Database", "/d.db");
                     },
                     "Password=secret, SavePassword=1, UseUnicode=0, UseSSH=0, Database=/d.db"}),
    [](const testing::TestParamInfo<OldEntryCase>& info) { return std::string(info.param.Name); });

TEST(LogonOptionIni, WritesItsKeysAndReadsDefaultsForMissingOnes) {
  const QString file = TestEnv::NewTempDir() + "/session.ula";
  const auto option = MysqlOption(true, false);
  option->SaveToIni(file, "SourceDB");
  const TIniFile ini(file);
  EXPECT_EQ(ini.ReadSection("SourceDB"),
            QStringList({"SavePassword", "PasswordEncrypted", "Password", "UseUnicode", "UseSSH", "DBType", "SSHHost",
                         "SSHPort", "SSHUserName", "SSHSavePassword", "SSHPasswordEncrypted", "SSHPassword", "Server",
                         "Port", "Username", "Database"}));
  EXPECT_EQ(ini.ReadString("SourceDB", "SavePassword", "?"), "0");
  EXPECT_EQ(ini.ReadString("SourceDB", "DBType", "?"), "Mysql");
  EXPECT_EQ(DecryptPassword(ini.ReadString("SourceDB", "Password", "")), option->Password);
  EXPECT_EQ(DecryptPassword(ini.ReadString("SourceDB", "SSHPassword", "")), "ssh secret");

  // Another section of the file, with only what a hand-written one may hold.
  TIniFile(file).WriteString("TargetDB", "UseSSH", "1");
  TIniFile(file).WriteString("TargetDB", "Password", "typed");
  TMysqlDBLogonOption sparse;
  sparse.LoadFromIni(file, "TargetDB");
  EXPECT_EQ(Describe(sparse), "Password=typed, SavePassword=0, UseUnicode=False, UseSSH=1, SSHHost=, SSHPort=22, "
                              "SSHUserName=, SSHSavePassword=0, SSHPassword=, Username=, Server=, Port=3306, Database=");
}

TEST(LogonOptionIni, ReadsARelativeFileNameFromTheCurrentFolder) {
  const QString dir = TestEnv::NewTempDir();
  SqliteOption("/x.db", "", false)->SaveToIni(dir + "/s.uld", "SourceDB");
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir);
  TSqliteDBLogonOption loaded;
  loaded.LoadFromIni("s.uld", "SourceDB");
  QDir::setCurrent(previous);
  EXPECT_EQ(loaded.Database, "/x.db");
}

struct ParamsCase {
  const char* Name;
  QStringList Params;
  QString Sqlite;  // Describe of the SQLite side
  QString Mysql;
};

void PrintTo(const ParamsCase& c, std::ostream* out) {
  *out << c.Name;
}

class LogonOptionParams : public testing::TestWithParam<ParamsCase> {};

TEST_P(LogonOptionParams, BothSidesReadTheSameArguments) {
  const TStringList params(GetParam().Params);
  TSqliteDBLogonOption sqlite;
  sqlite.SavePassword = true;  // the command line never touches these
  TMysqlDBLogonOption mysql;
  mysql.UseSSH = false;
  sqlite.LoadFromParams(params);
  mysql.LoadFromParams(params);
  EXPECT_EQ(Describe(sqlite), GetParam().Sqlite);
  EXPECT_EQ(Describe(mysql), GetParam().Mysql);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogonOptionParams,
    testing::Values(
        ParamsCase{"plain_password_serves_both_sides",
                   {"sqlite_database=/in.db", "password=both", "mysql_server=h", "mysql_username=u"},
                   "Password=both, SavePassword=1, UseUnicode=False, UseSSH=0, Database=/in.db",
                   "Password=both, SavePassword=0, UseUnicode=, UseSSH=0, Username=u, Server=h, Port=, Database="},
        ParamsCase{"prefixed_keys_win_and_names_ignore_case",
                   {"PASSWORD=plain", "Mysql_Password=my", "Sqlite_Password=lite", "database=shared", "port=1",
                    "MYSQL_PORT=3307"},
                   "Password=lite, SavePassword=1, UseUnicode=False, UseSSH=0, Database=shared",
                   "Password=my, SavePassword=0, UseUnicode=, UseSSH=0, Username=, Server=, Port=3307, Database=shared"},
        ParamsCase{"blank_prefixed_value_falls_back_and_values_are_trimmed",
                   {"mysql_server=   ", "server=  db1  ", "sqlite_database= ", "database= /d.db "},
                   "Password=, SavePassword=1, UseUnicode=False, UseSSH=0, Database=/d.db",
                   "Password=, SavePassword=0, UseUnicode=, UseSSH=0, Username=, Server=db1, Port=, Database=/d.db"},
        ParamsCase{"unicode_in_lower_case",
                   {"unicode=TRUE", "sqlite_unicode=Yes"},
                   "Password=, SavePassword=1, UseUnicode=yes, UseSSH=0, Database=",
                   "Password=, SavePassword=0, UseUnicode=true, UseSSH=0, Username=, Server=, Port=, Database="},
        ParamsCase{"first_item_of_a_name_wins",
                   {"mysql_unicode=False", "mysql_unicode=True", "username=a", "username=b"},
                   "Password=, SavePassword=1, UseUnicode=False, UseSSH=0, Database=",
                   "Password=, SavePassword=0, UseUnicode=false, UseSSH=0, Username=a, Server=, Port=, Database="}),
    [](const testing::TestParamInfo<ParamsCase>& info) { return std::string(info.param.Name); });

TEST(LogonOptionParams, TextUsesTheCommandLineKeys) {
  EXPECT_EQ(SqliteOption("/a b.db", "pw", false)->GetParamsText(),
            " sqlite_database=\"/a b.db\" sqlite_password=\"pw\" sqlite_unicode=\"True\"");
  const auto mysql = MysqlOption(true, false);
  mysql->Password = "pw";
  EXPECT_EQ(mysql->GetParamsText(), " mysql_username=\"root\" mysql_password=\"pw\" mysql_server=\"db.example\" "
                                    "mysql_database=\"shop\" mysql_port=\"3307\" mysql_unicode=\"False\"");

  TMysqlDBLogonOption back;
  back.LoadFromParams(TStringList({"mysql_username=root", "mysql_password=pw", "mysql_server=db.example",
                                   "mysql_database=shop", "mysql_port=3307", "mysql_unicode=False"}));
  auto expected = MysqlOption(false, false);
  expected->Password = "pw";
  expected->UseUnicode = "false";
  EXPECT_EQ(Describe(back), Describe(*expected));
}

struct ValidateCase {
  const char* Name;
  std::function<void(TMysqlDBLogonOption&)> Change;
  const char* Message;  // "" when valid
};

void PrintTo(const ValidateCase& c, std::ostream* out) {
  *out << c.Name;
}

class MysqlValidate : public testing::TestWithParam<ValidateCase> {};

TEST_P(MysqlValidate, NamesTheFirstMissingSetting) {
  TMysqlDBLogonOption option;
  option.Username = "u";
  option.Password = "p";
  option.Server = "s";
  option.Port = "3306";
  GetParam().Change(option);
  EXPECT_EQ(option.Validate(), QString(GetParam().Message).isEmpty());
  EXPECT_EQ(option.ErrorMessage, GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MysqlValidate,
    testing::Values(ValidateCase{"complete_without_database", [](TMysqlDBLogonOption&) {}, ""},
                    ValidateCase{"nothing_given",
                                 [](TMysqlDBLogonOption& o) { o.Username = o.Password = o.Server = o.Port = ""; },
                                 "Please enter Username."},
                    ValidateCase{"no_password_nor_port",
                                 [](TMysqlDBLogonOption& o) { o.Password = o.Port = ""; }, "Please enter Password."},
                    ValidateCase{"no_server", [](TMysqlDBLogonOption& o) { o.Server = ""; },
                                 "Please enter Server (hostname or ip)."},
                    ValidateCase{"no_port", [](TMysqlDBLogonOption& o) { o.Port = ""; }, "Please enter Port."}),
    [](const testing::TestParamInfo<ValidateCase>& info) { return std::string(info.param.Name); });

TEST(SqliteValidate, NeedsAnExistingFile) {
  TSqliteDBLogonOption option;
  EXPECT_FALSE(option.Validate());
  EXPECT_EQ(option.ErrorMessage, "Please choose Sqlite file.");
  option.Database = TestEnv::Home() + "/missing.db";
  EXPECT_FALSE(option.Validate());
  EXPECT_EQ(option.ErrorMessage, "File " + option.Database + " not exists.");
  option.Database = TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite");
  EXPECT_TRUE(option.Validate());
}

TEST(LogonOptionEntries, NamesAreEncodedAndTheRecentListSkipsLastTime) {
  EXPECT_EQ(TLogonOption::EncodeEntryName("C:\\data\\a.db"), "C://data//a.db");
  EXPECT_EQ(TLogonOption::DecodeEntryName("C://data_$slash$_a.db"), "C:\\data\\a.db");

  TSqliteDBLogonOption option;
  EXPECT_EQ(option.GetRegistryListKey(), SqliteList);
  for (const QString& entry : {QString("C:\\data\\b.db"), QString("/home/u/a.db"), QString("LastTime")})
    SqliteOption(entry, "", false)->SaveToRegistry(entry);
  QStringList entries{"stale"};
  option.GetRecentEntries(entries);
  EXPECT_EQ(entries, QStringList({"/home/u/a.db", "C:\\data\\b.db"}));

  EXPECT_EQ(option.GetLastServer("Source"), "");
  option.SetLastServer("/home/u/a.db", "Source");
  option.SetLastServer("C:\\data\\b.db", "");
  EXPECT_EQ(option.GetLastServer("Source"), "/home/u/a.db");
  EXPECT_EQ(option.GetLastServer("Dest"), "");
  EXPECT_EQ(option.GetLastServer(""), "C:\\data\\b.db");
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(SqliteList, false));
  EXPECT_EQ(registry.ReadString("LastSourceServer"), "/home/u/a.db");
  EXPECT_EQ(registry.ReadString("LastServer"), "C:\\data\\b.db");
}

TEST(LogonOptionConnection, CopiesSettingsIntoTheConnectionAndBack) {
  TUniConnection connection;
  auto mysql = MysqlOption(false, false);
  mysql->Port = "abc";
  mysql->ApplyToConnection(connection);
  EXPECT_EQ(connection.Server(), "db.example");
  EXPECT_EQ(connection.Port(), 3306) << "a port that is no number";
  EXPECT_EQ(connection.Username(), "root");
  EXPECT_EQ(connection.Password(), mysql->Password);
  EXPECT_EQ(connection.Database(), "shop");
  EXPECT_EQ(connection.ProviderOptions().Value("UseUnicode"), "False");
  EXPECT_EQ(mysql->GetConnectionKey(connection), "root@db.example:3306:shop");

  mysql->UseUnicode = "";
  mysql->ApplyToConnection(connection);
  EXPECT_FALSE(connection.ProviderOptions().Contains("UseUnicode")) << "empty leaves the default";

  TMysqlDBLogonOption back;
  back.LoadFromConnection(connection);
  EXPECT_EQ(back.Port, "3306");
  EXPECT_EQ(back.Server, "db.example");
  EXPECT_EQ(back.Database, "shop");

  TUniConnection file;
  TSqliteDBLogonOption sqlite;
  sqlite.InitConnection(file);
  EXPECT_EQ(file.ProviderOptions().Value("Direct"), "True");
  EXPECT_EQ(file.ProviderOptions().Value("NativeDate"), "False");
  SqliteOption("/d.db", "pw", false)->ApplyToConnection(file);
  EXPECT_EQ(file.Database(), "/d.db");
  EXPECT_EQ(file.Password(), "pw");
  EXPECT_EQ(file.ProviderOptions().Value("UseUnicode"), "True");
  EXPECT_EQ(sqlite.GetConnectionKey(file), "/d.db");
}

TEST(LogonOptionConnection, TunnelSettingsAndTheKeyOfATunnelledLogon) {
  TUniConnection connection;
  TSSHConnection tunnel;
  auto mysql = MysqlOption(true, false);
  mysql->Username = "root";
  mysql->SSHOption->SSHHost = "gate";
  mysql->Port = "3306";
  mysql->Database = "";
  mysql->ApplyToConnectionWithSSH(connection, tunnel);
  EXPECT_EQ(tunnel.HostName, "gate");
  EXPECT_EQ(tunnel.Port, 2222);
  EXPECT_EQ(tunnel.UserName, "tunnel");
  EXPECT_EQ(tunnel.Password, "ssh secret");
  EXPECT_FALSE(tunnel.IsActive()) << "applying does not open the tunnel";
  EXPECT_EQ(mysql->GetConnectionKey(connection), "SSH root@gate:3306:");
  EXPECT_EQ(mysql->GetDescription(), "DBType: Mysql, UseSSH: -1, UseUnicode: False");
  EXPECT_EQ(mysql->GetTypeName(), "Mysql");
  EXPECT_EQ(mysql->GetRegistryListKey(), MysqlList);

  TMysqlDBLogonOption back;
  back.UseSSH = true;
  back.LoadFromConnectionWithSSH(connection, tunnel);
  EXPECT_FALSE(back.UseSSH) << "the tunnel is not active";
  EXPECT_EQ(back.SSHOption->SSHHost, "gate");
  EXPECT_EQ(back.Port, "3306");
}

}  // namespace
