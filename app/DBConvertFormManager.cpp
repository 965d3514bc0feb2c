#include "app/DBConvertFormManager.h"

#include <QFileInfo>

#include "app/MDIPager.h"
#include "app/SqlForm.h"
#include "foundation/DBGlobalStore.h"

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

TSqlForm* TDBConvertFormManager::NewQuery(TDBObjectFactory* AFactory, const QString& ACaption,
                                          const QString& ASqlFile) {
  auto* form = static_cast<TSqlForm*>(Pager().AddForm(
      [AFactory, ASqlFile] {
        auto* sqlForm = new TSqlForm;
        sqlForm->SetDBObjectFactory(AFactory);
        if (!ASqlFile.isEmpty()) sqlForm->LoadSqlFile(ASqlFile);
        return sqlForm;
      },
      ACaption));
  if (form) form->show();
  return form;
}

TSqlForm* TDBConvertFormManager::OpenSqlFile(TDBObjectFactory* AFactory, const QString& AFileName,
                                             const QString& APrefix) {
  return NewQuery(AFactory, APrefix + " " + QFileInfo(AFileName).fileName(), AFileName);
}

TSqlForm* TDBConvertFormManager::RunSql(TDBObjectFactory* AFactory, const QString& ASql, const QString& APrefix) {
  TSqlForm* form = NewQuery(AFactory, APrefix + " " + ASql);
  if (!form) return nullptr;
  form->SetSqlText(ASql);
  form->RunSql();
  return form;
}
