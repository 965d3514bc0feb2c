// The program entry: with no argument the program opens its window; with any
// argument it runs without one (and needs no display).

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/dialogs/AppSettings.h"
#include "app/logs/DebugHelper.h"
#include "app/startup/GUIApplication.h"
#include "app/startup/Tandrel.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/settings/DBImportSettings.h"
#include "dbaccess/settings/ServerWaitSettings.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "transfer/adapters/MysqlConvertClassInit.h"
#include "transfer/adapters/SqliteConvertClassInit.h"
#include "transfer/read/DBReadSettings.h"

namespace {

int AbandonStartup(const char* AReason) {
  std::fprintf(stderr, "Tandrel: start-up abandoned: %s\n", AReason);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Per-database classes are created only by name: the adapters register
  // theirs before anything asks for one.
  RegisterSqliteDBClasses();
  RegisterMysqlDBClasses();
  RegisterSqliteConvertClasses();
  RegisterMysqlConvertClasses();
  TDebugHelper::Initialize();
  // The road follows the raw arguments: the command line must run where
  // there is no display, so only the GUI road makes a GUI application.
  std::unique_ptr<QCoreApplication> application;
  if (argc > 1)
    application = std::make_unique<QCoreApplication>(argc, argv);
  else
    application = std::make_unique<TGUIApplication>(argc, argv);
  // config.ini is read once, here, before any table creator or reader asks.
  TDBImportSettings::DefaultFieldType();
  TServerWaitSettings::SilenceLimitMs();
  TDBReadSettings::ReadBuffer();
  TAppSettings::Load();
  int exitCode = 1;
  try {
    exitCode = TTandrel::Instance()->Run();
  } catch (const std::exception& e) {
    // EAbort, Exception and the libraries' own failures alike: a report and
    // exit code 1, never the runtime's abort.
    exitCode = AbandonStartup(e.what());
  }
  application.reset();
  TDebugHelper::Finalize();
  return exitCode;
}
