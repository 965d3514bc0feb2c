#include "wizard/batch/BatchFileCreator.h"

#include "wizard/batch/BatchFileCreateDlg.h"

void TBatchFileCreator::CreateBatchFile() {
  NewDialog()->Execute();
}

void TBatchFileCreator::CreateBatchFileForSession(const QString& AFileName) {
  const std::unique_ptr<TBatchFileCreateDlg> dialog = NewDialog();
  dialog->SetSessionFile(AFileName);
  dialog->Execute();
}
