#pragma once
// "Rename Tab Name": the current name and an edit for the new one.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TTabRenameDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TTabRenameDlg(QWidget* AOwner = nullptr);

  // OK sets it; Cancel and the close box clear it.
  bool Confirmed = false;

  QLabel* lblCurrentName;
  QLineEdit* edtNewName;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  // The new name opens selected, so that typing replaces it.
  void showEvent(QShowEvent* AEvent) override;
};
