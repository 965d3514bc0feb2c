#include "wizard/LogonBatchFileCreator.h"

#include "wizard/LogonBatchFileCreateDlg.h"
#include "wizard/LogonBatchOptions.h"

std::unique_ptr<TBatchFileCreateDlg> TLogonBatchFileCreator::NewDialog() {
  auto dialog = std::make_unique<TLogonBatchFileCreateDlg>();
  dialog->LogonOptions()->SourceLogonOption = SourceLogonOption;
  dialog->LogonOptions()->TargetLogonOption = TargetLogonOption;
  dialog->SetKind(Kind);
  return dialog;
}
