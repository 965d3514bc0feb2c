#pragma once
// Helpers for tests of the logon machinery (header only, for programs that
// link the database access layer): the global log captured, the user's
// answers given without boxes, logon sections for the private servers, and
// the test for the metadata dictionaries that a side's factory needs.

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>
#include <QTcpSocket>
#include <memory>

#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/logon/LogonPrompts.h"
#include "dbaccess/mysql/MysqlDBLogonOption.h"
#include "dbaccess/side/DBLogon.h"
#include "foundation/Log.h"
#include "foundation/LogAppender.h"
#include "foundation/Logger.h"
#include "foundation/RttiUtil.h"
#include "platform/runtime/Exception.h"
#include "tests/support/TestEnv.h"

namespace LogonTest {

// Every line of the global log while it lives.
class TCapturedLog : public TLogAppender {
 public:
  TCapturedLog() { TLog::Global().AddAppender(this); }
  ~TCapturedLog() override { TLog::Global().RemoveAppender(this); }
  TCapturedLog(const TCapturedLog&) = delete;
  TCapturedLog& operator=(const TCapturedLog&) = delete;

  void Append(const QString& text) override { Lines.append(text); }
  bool Contains(const QString& line) const { return Lines.contains(line); }

  QStringList Lines;
};

// A user in front of a display who answers every server-key question with
// Answer and reads every message.
struct TUser {
  bool Display = true;
  bool Answer = true;
  QStringList Questions;
  QStringList Messages;

  TLogonPrompts Prompts() {
    TLogonPrompts prompts;
    prompts.DisplayAvailable = [this] { return Display; };
    prompts.ConfirmServerKey = [this](const QString& text) {
      Questions.append(text);
      return Answer;
    };
    prompts.ShowMessage = [this](const QString& text) { Messages.append(text); };
    return prompts;
  }
};

// Where a test's tunnel starts its port search: away from 4217 and the
// ports other tunnel tests search, so that no other tunnel takes the port
// that a test watches.
inline int PrivateTunnelPort() {
  return 20000 + int(QRandomGenerator::global()->bounded(9000));
}

// Something on this computer accepts connections on the port.
inline bool AcceptsConnections(int port) {
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
  const bool connected = socket.waitForConnected(2000);
  socket.abort();
  return connected;
}

inline QString KnownHostsFile() {
  return TestEnv::Home() + "/.config/Tandrel/known_hosts";
}

// A MySQL logon option for the test server, direct or through the test sshd.
inline std::unique_ptr<TMysqlDBLogonOption> MysqlServerOption(const QString& database, bool admin, bool throughSsh) {
  const TestEnv::MysqlServer db = *TestEnv::Mysql();
  auto option = std::make_unique<TMysqlDBLogonOption>();
  option->Username = admin ? db.AdminUser : db.User;
  option->Password = admin ? db.AdminPassword : db.Password;
  option->Server = db.Host;
  option->Port = QString::number(db.Port);
  option->Database = database;
  option->UseUnicode = "True";
  option->UseSSH = throughSsh;
  if (throughSsh) {
    const TestEnv::SshServer ssh = *TestEnv::Ssh();
    option->SSHOption->SSHHost = ssh.Host;
    option->SSHOption->SSHPort = ssh.Port;
    option->SSHOption->SSHUserName = ssh.User;
    option->SSHOption->SSHPassword = ssh.Password;
  }
  return option;
}

// A session file with the option as its "TargetDB" section.
inline QString WriteLogonSection(TDBLogonOption& option) {
  const QString file = TestEnv::NewTempDir() + "/session.uld";
  option.SaveToIni(file, "TargetDB");
  return file;
}

// The metadata dictionaries come with their own module; a side's factory
// (and whatever needs one) cannot be made without the dictionary of its kind.
inline bool DictionaryRegistered(const QString& dbType) {
  try {
    TRttiUtil::CreateObject(GetDBClassName(dbType, "DBDictionary"));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace LogonTest

#define TANDREL_REQUIRE_DICTIONARY(dbType)                                                     \
  do {                                                                                         \
    if (!LogonTest::DictionaryRegistered(dbType))                                              \
      GTEST_SKIP() << "the " << (dbType) << " metadata dictionary is not registered in this build"; \
  } while (0)
