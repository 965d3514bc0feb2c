#include "wizard/saving/SessionSaver.h"

#include <QLabel>

#include "platform/widgets/FileNameEdit.h"
#include "platform/widgets/MessageBoxes.h"
#include "transfer/session/TaskSession.h"
#include "wizard/saving/SessionSaveDlg.h"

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
