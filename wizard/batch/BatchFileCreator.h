#pragma once
// Opens a batch-file dialog: empty (the main window's "Create Batch File")
// or preset with a saved session. Each product says which dialog.

#include <QString>
#include <memory>

#include "platform/runtime/Object.h"

class TBatchFileCreateDlg;

class TBatchFileCreator : public TObject {
 public:
  // A new dialog, owned by the caller.
  virtual std::unique_ptr<TBatchFileCreateDlg> NewDialog() = 0;

  void CreateBatchFile();
  // The dialog with the session file and its proposed log and batch names.
  void CreateBatchFileForSession(const QString& AFileName);

  // Empty unless set; "task" makes task batch files.
  QString Kind;
};
