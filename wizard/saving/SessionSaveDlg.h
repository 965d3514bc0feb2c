#pragma once
// The "Save Session" dialog: the session described, its file name in a
// file-name edit, and OK or "Save && Make Batch File", each after the name
// was completed and checked, or Cancel. A bare name goes into the Tandrel
// folder of the user's documents (made for its owner only when missing;
// blanks as "_"), a name without extension gets the kind's.

#include <QDialog>

class QLabel;
class QPushButton;
class TFileNameEdit;

// The folder that bare session names go into (and where opening a session
// starts), made for its owner only when missing.
QString SessionFolder();

class TSessionSaveDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TSessionSaveDlg(QWidget* AOwner = nullptr);

  // Shows the dialog modally; true when the user chose to save.
  bool Execute();
  // Completes the edit's name in place; false after a message (the edit
  // gets the focus and the dialog stays).
  bool CheckSessionFile();

  bool Saved = false;
  bool MakeBatch = false;

  QLabel* lblSessionDesc;
  QLabel* lblSessionFile;
  TFileNameEdit* edtSessionFile;
  QPushButton* btnSave;
  QPushButton* btnBatch;
  QPushButton* btnCancel;
};
