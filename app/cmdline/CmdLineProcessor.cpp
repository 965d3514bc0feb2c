#include "app/cmdline/CmdLineProcessor.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "foundation/FileLogAppender.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/engine/ServerWait.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

namespace {
const QString CmdLineLoggerName = QStringLiteral("cmdline");
}

TCmdLineProcessor::TCmdLineProcessor(QStringList AArguments) : FArguments(std::move(AArguments)) {}

TCmdLineProcessor::~TCmdLineProcessor() {
  if (Logger && LogAppender) Logger->RemoveAppender(LogAppender.get());
}

bool TCmdLineProcessor::Execute() {
  if (!CanExecute() || !ParseParams()) return false;
  // What a wait on a server tells although nothing failed goes into the log
  // (a run's own lines take it while the run goes).
  const TServerWaitNotes waitNotes([this](const QString& AText) { LogInfo(AText); });
  bool result = false;
  try {
    result = Run();
  } catch (const Exception& e) {
    LogError(e.Message());
    result = false;
  }
  return result && !FFailed;
}

bool TCmdLineProcessor::ParseParams() {
  if (FArguments.isEmpty()) return false;
  for (const QString& argument : FArguments) CmdLineParams.Add(argument);
  LogFile = ParamValue(QStringLiteral("logfile"));
  if (!LogFile.isEmpty()) {
    const QString folder = QFileInfo(LogFile).absolutePath();
    if (!QFileInfo(folder).isDir())
      std::fprintf(stderr, "%s\n",
                   ("The folder of the log file \"" + LogFile + "\" does not exist: the run goes on without its log.")
                       .toUtf8()
                       .constData());
  }
  LogAppender = std::make_unique<TFileLogAppender>(LogFile);
  LogAppender->SetLevelInfo();
  Logger = &TLog::GetLogger(CmdLineLoggerName);
  Logger->AddAppender(LogAppender.get());
  return true;
}

QString TCmdLineProcessor::ParamValue(const QString& AName) const {
  return Trim(CmdLineParams.Values(AName));
}

void TCmdLineProcessor::LogInfo(const QString& AText) {
  TLog::GetLogger(CmdLineLoggerName).Info(AText);
}

void TCmdLineProcessor::LogError(const QString& AText) {
  FFailed = true;
  TLog::GetLogger(CmdLineLoggerName).Error(AText);
}
