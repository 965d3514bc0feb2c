#include "app/mainwindow/DBConvertFormManager.h"

#include <QFileInfo>
#include <QMdiSubWindow>

#include "app/mainwindow/MDIPager.h"
#include "app/query/SqlForm.h"
#include "foundation/DBGlobalStore.h"
#include "platform/runtime/Exception.h"

TSqlForm* TDBConvertFormManager::NewSourceQuery(const QString& APrefix) {
  return NewQuery(SourceDBObjectFactory, APrefix + " Query");
}

TSqlForm* TDBConvertFormManager::NewTargetQuery(const QString& APrefix) {
  return NewQuery(TargetDBObjectFactory, APrefix + " Query");
}

TSqlForm* TDBConvertFormManager::OpenSourceSqlFile(const QString& AFileName, const QString& APrefix) {
  return OpenSqlFile(SourceDBObjectFactory, AFileName, APrefix);
}

TSqlForm* TDBConvertFormManager::OpenTargetSqlFile(const QString& AFileName, const QString& APrefix) {
  return OpenSqlFile(TargetDBObjectFactory, AFileName, APrefix);
}

TSqlForm* TDBConvertFormManager::RunSourceSql(const QString& ASql, const QString& APrefix) {
  return RunSql(SourceDBObjectFactory, ASql, APrefix);
}

TSqlForm* TDBConvertFormManager::RunTargetSql(const QString& ASql, const QString& APrefix) {
  return RunSql(TargetDBObjectFactory, ASql, APrefix);
}

TSqlForm* TDBConvertFormManager::NewQuery(TDBObjectFactory* AFactory, const QString& ACaption) {
  auto* form = static_cast<TSqlForm*>(Pager().AddForm(
      [AFactory] {
        auto* sqlForm = new TSqlForm;
        sqlForm->SetDBObjectFactory(AFactory);
        return sqlForm;
      },
      ACaption));
  if (form) form->show();
  return form;
}

TSqlForm* TDBConvertFormManager::OpenSqlFile(TDBObjectFactory* AFactory, const QString& AFileName,
                                             const QString& APrefix) {
  TSqlForm* form = NewQuery(AFactory, APrefix + " " + QFileInfo(AFileName).fileName());
  if (!form) return nullptr;
  try {
    form->LoadSqlFile(AFileName);
  } catch (const Exception&) {
    // The read failure goes on with its own message (not the box of a window
    // that could not be made), and no empty window of the file stays.
    if (auto* child = qobject_cast<QMdiSubWindow*>(form->parentWidget())) child->close();
    throw;
  }
  return form;
}

TSqlForm* TDBConvertFormManager::RunSql(TDBObjectFactory* AFactory, const QString& ASql, const QString& APrefix) {
  TSqlForm* form = NewQuery(AFactory, APrefix + " " + ASql);
  if (!form) return nullptr;
  form->SetSqlText(ASql);
  form->RunSql();
  return form;
}
