#pragma once
// The root of the application object chain. A process has exactly one
// application object: it owns the long-lived services of the run, publishes
// them in the process-wide globals and takes one of two roads, the
// windowless command line when the process has any argument, the window
// otherwise.

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>

#include "platform/runtime/Object.h"

class TFileLogAppender;
class TNotifyUpdateDlg;

// Ends start-up without a report of its own: raised when a second
// application object is asked for, or after a failed construction has been
// reported. Deliberately not an Exception, so nothing that catches failures
// of operations swallows it.
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

class TApp : public TObject {
 public:
  // Refuses with EAbort while another application object exists; makes
  // this one the singleton.
  TApp();
  ~TApp() override;
  TApp(const TApp&) = delete;
  TApp& operator=(const TApp&) = delete;

  // The executable's file name without its folder, the first ".exe"
  // (exact case) removed.
  static QString AppNameOf(const QString& AExecutablePath);
  // The process's arguments after the program's own name.
  static QStringList CommandLineArguments();

  virtual bool IsCommandLine() const;
  // Logs the start, then takes the command-line road or the GUI road. The
  // result is the process exit code: on the command line 0 only when the
  // run did its work without error, so that schedulers see failures.
  virtual int Run();
  // The windowless road; true when it did its work without error.
  virtual bool ExecuteCommandLine() { return false; }
  virtual void RunGUI() = 0;
  // The system's description for a crash report.
  virtual QString GetSystemInfo() const;
  // The operating system, its language and the user's decimal separator:
  // what GetSystemInfo tells before the subclasses add theirs.
  static QString SystemInfoText();

  // Reports an unexpected failure: the "Global" logger, then the crash
  // report on the GUI road; the error memory log is cleared afterwards so
  // that the same failure is not reported again at the end of a conversion.
  void HandleException(const QString& AMessage);

  // Frees the singleton that the building class handed over (nothing when
  // there is none); the published globals are cleared with it.
  static void FreeInstance();

  bool GUIMode = false;
  std::unique_ptr<TFileLogAppender> ExceptionLogAppender;
  // The automatic update check of the GUI road, kept while the window runs.
  std::unique_ptr<TNotifyUpdateDlg> UpdateNotifier;
  QString AppName;

 protected:
  // The class that builds the singleton hands it over here.
  static void AdoptInstance(std::unique_ptr<TApp> AApp);

 private:
  void InitLogs();
  void OpenExceptionLog();
  void FreeLogs();
};

// The singleton; null before start-up and after it is freed.
extern TApp* AppInstance;
