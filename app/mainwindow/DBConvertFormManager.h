#pragma once
// Query windows on either database side as MDI children. The caller gives
// the caption prefix ("Source SQLite:").

#include <QString>

#include "app/mainwindow/ConvertFormManager.h"

class TDBObjectFactory;
class TSqlForm;

class TDBConvertFormManager : public TConvertFormManager {
 public:
  using TConvertFormManager::TConvertFormManager;

  // "<prefix> Query", empty. Each gives null when the window could not be
  // made (the pager showed why).
  TSqlForm* NewSourceQuery(const QString& APrefix);
  TSqlForm* NewTargetQuery(const QString& APrefix);
  // "<prefix> <file name>", the file loaded, not run. A file that cannot be
  // read raises its failure and leaves no window.
  TSqlForm* OpenSourceSqlFile(const QString& AFileName, const QString& APrefix);
  TSqlForm* OpenTargetSqlFile(const QString& AFileName, const QString& APrefix);
  // "<prefix> <sql>", the text run at once.
  TSqlForm* RunSourceSql(const QString& ASql, const QString& APrefix);
  TSqlForm* RunTargetSql(const QString& ASql, const QString& APrefix);

 private:
  TSqlForm* NewQuery(TDBObjectFactory* AFactory, const QString& ACaption);
  TSqlForm* OpenSqlFile(TDBObjectFactory* AFactory, const QString& AFileName, const QString& APrefix);
  TSqlForm* RunSql(TDBObjectFactory* AFactory, const QString& ASql, const QString& APrefix);
};
