#include "app/cmdline/DBConvertCmdLineProcessor.h"

#include <QFileInfo>

#include "app/cmdline/ConvertSessionCmdHandler.h"
#include "dbaccess/dialect/UniSqlExecutor.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/MyIniFile.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "platform/runtime/TextFile.h"
#include "transfer/options/SessionObjectFactory.h"

namespace {

const QString SourceDBSection = QStringLiteral("SourceDB");
const QString TargetDBSection = QStringLiteral("TargetDB");

bool FileExists(const QString& AFileName) {
  const QFileInfo info(AFileName);
  return !AFileName.isEmpty() && info.exists() && !info.isDir();
}

// The file's lines as one text, each line ended by CR LF.
QString LinesText(const QStringList& ALines) {
  QString text;
  for (const QString& line : ALines) text += line + "\r\n";
  return text;
}

}  // namespace

bool TDBConvertCmdLineProcessor::Run() {
  SessionFile = ParamValue(QStringLiteral("session"));
  if (!Logon()) return false;
  WorkspaceFile = ParamValue(QStringLiteral("workspace"));
  if (!WorkspaceFile.isEmpty()) {
    RunWorkspace();
  } else if (!SessionFile.isEmpty()) {
    RunSession();
  } else {
    const struct {
      const char* Name;
      const char* Target;
    } sqlArguments[] = {{"source_sql", "source"}, {"dest_sql", "dest"}, {"sql", "check"}};
    for (const auto& argument : sqlArguments) {
      const QString file = ParamValue(QLatin1String(argument.Name));
      if (file.isEmpty()) continue;
      SqlFile = file;
      SqlTarget = QLatin1String(argument.Target);
      ExecuteSqlFile();
      break;
    }
  }
  return true;
}

bool TDBConvertCmdLineProcessor::HasConnectionParams() const {
  for (int i = 0; i < CmdLineParams.Count(); ++i) {
    const QString name = LowerCase(CmdLineParams.Names(i));
    if (name.contains(QLatin1String("database")) || name.contains(QLatin1String("server"))) return true;
  }
  return false;
}

bool TDBConvertCmdLineProcessor::SessionFileHasSection(const QString& ASection) const {
  if (SessionFile.isEmpty()) return false;
  const TMyIniFile ini(QFileInfo(SessionFile).absoluteFilePath());
  for (const QString& section : ini.ReadSections())
    if (section.compare(ASection, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool TDBConvertCmdLineProcessor::LogonSide(TDBObjectFactory* AFactory, bool AUseParams, const QStringList& ASections,
                                           const QString& ANoLogonMessage) {
  TDBLogon* logon = AFactory->GetDBLogon();
  if (AUseParams) return logon->LogonFromParams(CmdLineParams);
  for (const QString& section : ASections)
    if (SessionFileHasSection(section)) return logon->LogonFromIni(SessionFile, section);
  LogError(ANoLogonMessage);
  return false;
}

bool TDBConvertCmdLineProcessor::Logon() {
  if (!SourceDBObjectFactory && !TargetDBObjectFactory) return true;
  const bool useParams = HasConnectionParams();
  try {
    if (SourceDBObjectFactory) {
      // A program whose two sides are one database may keep it as TargetDB.
      QStringList sections{SourceDBSection};
      if (TargetDBObjectFactory == SourceDBObjectFactory) sections.append(TargetDBSection);
      if (!LogonSide(SourceDBObjectFactory, useParams, sections,
                     QStringLiteral("Can not logon Source DB, no cmd params, no ini values."))) {
        SetFailed();
        return false;
      }
    }
    if (TargetDBObjectFactory && TargetDBObjectFactory != SourceDBObjectFactory) {
      if (!LogonSide(TargetDBObjectFactory, useParams, {TargetDBSection},
                     QStringLiteral("Can not logon Target DB, no cmd params, no ini values."))) {
        SetFailed();
        return false;
      }
    }
    return true;
  } catch (const Exception& e) {
    LogError(e.Message());
    return false;
  }
}

void TDBConvertCmdLineProcessor::RunWorkspace() {
  if (!FileExists(WorkspaceFile)) {
    LogError("workspace file: " + WorkspaceFile + " not exists.");
    return;
  }
  LogInfo(WorkspaceFile);
  QStringList lines;
  try {
    lines = TextFile::ReadLines(WorkspaceFile);
  } catch (const Exception& e) {
    LogError("exception: " + e.Message());
    return;
  }
  // Every session runs over the connections logged on already; their own
  // logon sections are not read.
  for (const QString& line : lines) {
    SessionFile = line;
    RunSession();
  }
}

void TDBConvertCmdLineProcessor::RunSession() {
  if (!FileExists(SessionFile)) {
    LogError("session file: " + SessionFile + " not exists.");
    return;
  }
  LogInfo(SessionFile);
  if (!SessionObjectFactory || !SessionObjectFactory->IsSessionFile(SessionFile)) {
    LogError("invalid session file: " + SessionFile);
    return;
  }
  // A connection that an earlier session lost is opened again, once, as
  // before a run in the wizard.
  for (TDBObjectFactory* factory : {SourceDBObjectFactory, TargetDBObjectFactory})
    if (factory) factory->GetDBLogon()->CheckConnection();
  // A session that cannot be loaded or run is reported here, so that the
  // next session of a workspace still runs.
  try {
    TConvertSessionCmdHandler handler(SessionObjectFactory);
    if (!handler.Execute(SessionFile, LogFile)) SetFailed();
  } catch (const Exception& e) {
    LogError(e.Message());
  }
}

void TDBConvertCmdLineProcessor::ExecuteSqlFile() {
  TDBObjectFactory* factory = nullptr;
  if (SqlTarget == QLatin1String("source"))
    factory = SourceDBObjectFactory;
  else if (SqlTarget == QLatin1String("dest"))
    factory = TargetDBObjectFactory;
  else if (SqlTarget == QLatin1String("check"))
    factory = SourceDBObjectFactory ? SourceDBObjectFactory : TargetDBObjectFactory;
  if (!factory) {
    LogError(QStringLiteral("can not execute sql file, check your parameter sql/source_sql/dest_sql."));
    return;
  }
  LogInfo(QStringLiteral("start execute sql."));
  try {
    const std::unique_ptr<TUniSqlExecutor> executor = TDBObjectFactory::CreateSqlExecutor(factory->GetConnection());
    const QString sql = LinesText(TextFile::ReadLines(SqlFile));
    LogInfo(sql);
    executor->Execute(sql);
  } catch (const Exception& e) {
    LogError("exception: " + e.Message());
  }
  LogInfo(QStringLiteral("end execute sql."));
}
