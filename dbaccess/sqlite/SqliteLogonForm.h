#pragma once
// The logon form of a SQLite file: the file, its password, Unicode, and on
// the target side a button that makes a new empty database file.

#include "dbaccess/windows/DBLogonForm.h"

class QCheckBox;
class QFileDialog;
class QFrame;
class QLineEdit;
class TFileNameEdit;
class TSqliteDBLogonOption;

class TSqliteLogonForm : public TDBLogonForm {
  Q_OBJECT

 public:
  explicit TSqliteLogonForm(QWidget* owner = nullptr);

  QFrame* Panel;
  QLabel* Label1;
  QLabel* lblFile;
  TFileNameEdit* edtSqliteFile;
  QPushButton* btnNew;
  QLabel* lbPassword;
  QLineEdit* edtPassword;
  QCheckBox* chkSavePassword;
  QCheckBox* chkUseUnicode;
  QFileDialog* dlgNewSqliteFile;

 protected:
  // The recent list; the new-file button only on the target side.
  void InitForm() override;
  // With a password, every cipher in turn until one opens the file.
  void ConnectDB() override;
  bool ValidateInput() override;
  // On the target side a missing file is made first.
  void BeforeConnect() override;
  QString GetConnectErrorDetail() const override;
  void LoadFromOption(TDBLogonOption& option) override;
  void SaveToOption(TDBLogonOption& option) override;

 private:
  void btnNewClick();
  void CreateDatabaseFile(const QString& fileName);
};

// Makes the form class known by name to Qt's type system, once.
void RegisterSqliteLogonFormClass();
