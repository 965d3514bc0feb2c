#pragma once
// The command-line runner of a database-to-database program: logs both
// sides on once (from connection arguments, or from the SourceDB/TargetDB
// sections of the session file), then runs one job: the session files of a
// workspace, one session file, or one SQL file on one side.

#include "app/cmdline/CmdLineProcessor.h"

class TDBObjectFactory;

class TDBConvertCmdLineProcessor : public TCmdLineProcessor {
 public:
  using TCmdLineProcessor::TCmdLineProcessor;

  // Not owned; either may be absent, and both may be the same object.
  void SetSourceDBObjectFactory(TDBObjectFactory* AFactory) { SourceDBObjectFactory = AFactory; }
  void SetTargetDBObjectFactory(TDBObjectFactory* AFactory) { TargetDBObjectFactory = AFactory; }

  // False when the logon failed (nothing else runs then).
  bool Run() override;

  bool Logon();
  // True when any argument's name holds "database" or "server": then both
  // sides log on from the arguments and no session section is read.
  bool HasConnectionParams() const;
  bool SessionFileHasSection(const QString& ASection) const;
  void RunWorkspace();
  void RunSession();
  void ExecuteSqlFile();

  QString WorkspaceFile;
  QString SessionFile;
  QString SqlFile;
  QString SqlTarget;  // "source", "dest" or "check"
  TDBObjectFactory* SourceDBObjectFactory = nullptr;
  TDBObjectFactory* TargetDBObjectFactory = nullptr;

 private:
  // One side's logon: from the arguments, else from the first of the
  // sections that the session file has; false (logged) when neither works.
  bool LogonSide(TDBObjectFactory* AFactory, bool AUseParams, const QStringList& ASections,
                 const QString& ANoLogonMessage);
};
