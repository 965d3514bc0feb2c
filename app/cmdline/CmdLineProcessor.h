#pragma once
// The windowless road's base: takes the process's name=value arguments,
// sends the run's log lines to the "logfile" argument's file through the
// "cmdline" logger, and runs the job of a subclass.

#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/StringList.h"
#include "platform/runtime/Object.h"

class TFileLogAppender;
class TLogger;
class TSessionObjectFactory;

class TCmdLineProcessor : public TObject {
 public:
  // AArguments: the process's arguments after the program's name.
  explicit TCmdLineProcessor(QStringList AArguments);
  // Detaches the log file before freeing it.
  ~TCmdLineProcessor() override;
  TCmdLineProcessor(const TCmdLineProcessor&) = delete;
  TCmdLineProcessor& operator=(const TCmdLineProcessor&) = delete;

  // Not owned.
  void SetSessionObjectFactory(TSessionObjectFactory* AFactory) { SessionObjectFactory = AFactory; }

  // Parses the arguments, then runs. True only when the run did its work
  // without error: a failed logon, a missing or invalid file, a failed SQL
  // script or a session item that failed or lost rows all give false (the
  // process exit status follows it). An Exception escaping Run is logged.
  bool Execute();

  virtual bool CanExecute() { return true; }
  // False without arguments; otherwise fills CmdLineParams and opens the
  // log. A log file whose folder is missing is reported on standard error
  // and the run goes on without it.
  virtual bool ParseParams();
  virtual bool Run() { return false; }

  // The first argument of that name (letter case ignored), trimmed.
  QString ParamValue(const QString& AName) const;

  TStringList CmdLineParams;
  QString LogFile;
  TSessionObjectFactory* SessionObjectFactory = nullptr;
  TLogger* Logger = nullptr;
  std::unique_ptr<TFileLogAppender> LogAppender;

 protected:
  void LogInfo(const QString& AText);
  // Logs at error level and marks the run as failed.
  void LogError(const QString& AText);
  // Marks the run as failed where the failure was reported elsewhere.
  void SetFailed() { FFailed = true; }

 private:
  QStringList FArguments;
  bool FFailed = false;
};
