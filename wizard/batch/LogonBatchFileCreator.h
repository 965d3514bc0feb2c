#pragma once
// The batch-file creator of a database program: its dialogs carry the two
// sides' logons, which the application object hands it.

#include "wizard/batch/BatchFileCreator.h"

class TDBLogonOption;

class TLogonBatchFileCreator : public TBatchFileCreator {
 public:
  // A "Create Batch File" dialog over the creator's two logons and Kind.
  std::unique_ptr<TBatchFileCreateDlg> NewDialog() override;

  // Not owned; either may be absent.
  TDBLogonOption* SourceLogonOption = nullptr;
  TDBLogonOption* TargetLogonOption = nullptr;
};
