#include "wizard/SessionSaver.h"

#include <QLabel>

#include "platform/FileNameEdit.h"
#include "platform/MessageBoxes.h"
#include "transfer/TaskSession.h"
#include "wizard/SessionSaveDlg.h"

bool TSessionSaver::NeedsSave() {
  return !Session->IsEmpty() && Session->IsModified() &&
         AskYesNo("Save changed session now?\r\n" + Session->DisplayName());
}

void TSessionSaver::SaveAs() {
  TSessionSaveDlg dialog;
  dialog.edtSessionFile->SetFileName(Session->FileName);
  dialog.edtSessionFile->Filter = Session->Filter;
  dialog.edtSessionFile->DefaultExt = Session->DefaultExt;
  dialog.lblSessionDesc->setText("Save Session (" + Session->DisplayName().replace("\r\n", "  ") + ")");
  if (dialog.Execute()) Session->SaveToFile(dialog.edtSessionFile->FileName());
  MakeBatch = dialog.MakeBatch;
}
