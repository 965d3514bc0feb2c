// The program entry: with no argument the program opens its window; with any
// name=value argument it runs without one.

#include <QApplication>
#include <QMainWindow>
#include <cstdio>

#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "transfer/MysqlConvertClassInit.h"
#include "transfer/SqliteConvertClassInit.h"

int main(int argc, char** argv) {
  // Per-database classes are created only by name: the adapters register
  // theirs before anything asks for one.
  RegisterSqliteDBClasses();
  RegisterMysqlDBClasses();
  RegisterSqliteConvertClasses();
  RegisterMysqlConvertClasses();
  if (argc > 1) {
    // The command-line road is not built yet: say so instead of pretending.
    std::fprintf(stderr, "Tandrel: running sessions from the command line is not available yet.\n");
    return 1;
  }
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Tandrel"));
  window.resize(800, 600);
  window.show();
  return application.exec();
}
