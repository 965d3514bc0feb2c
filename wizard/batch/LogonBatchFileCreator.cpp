#include "wizard/batch/LogonBatchFileCreator.h"

#include "wizard/batch/LogonBatchFileCreateDlg.h"
#include "wizard/batch/LogonBatchOptions.h"

std::unique_ptr<TBatchFileCreateDlg> TLogonBatchFileCreator::NewDialog() {
  auto dialog = std::make_unique<TLogonBatchFileCreateDlg>();
  dialog->LogonOptions()->SourceLogonOption = SourceLogonOption;
  dialog->LogonOptions()->TargetLogonOption = TargetLogonOption;
  dialog->SetKind(Kind);
  return dialog;
}
