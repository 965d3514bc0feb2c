#pragma once
// The logon form of a MySQL server: account, server, port and database on
// one tab, the SSH tunnel on the other. The database list drops down with
// the server's schemas; a logon without a database picks the first schema
// that is not one of the server's own.

#include <QStringList>

#include "dbaccess/windows/DBLogonForm.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class TDropDownComboBox;
class TNumberEdit;

class TMysqlLogonForm : public TDBLogonForm {
  Q_OBJECT

 public:
  explicit TMysqlLogonForm(QWidget* owner = nullptr);

  QLabel* Label2;
  QTabWidget* pgc1;
  QWidget* tsMysql;
  QWidget* tsSSH;
  QLabel* lbServer;
  QLineEdit* edServer;
  QLabel* lbPort;
  TNumberEdit* edPort;
  QLabel* lbUsername;
  QLineEdit* edUsername;
  QLabel* lbPassword;
  QLineEdit* edPassword;
  QCheckBox* chkSavePassword;
  QLabel* lbDatabase;
  TDropDownComboBox* cbbDatabase;
  QCheckBox* chkUseUnicode;
  QCheckBox* chkUseSSH;
  QLabel* Label4;
  QLineEdit* edSSHHost;
  QLabel* Label5;
  QSpinBox* seSSHPort;
  QLabel* Label6;
  QLineEdit* edSSHUserName;
  QLabel* Label1;
  QLineEdit* edSSHPassword;
  QCheckBox* chkSSHSavePassword;

 protected:
  // The recent list, or root at localhost:3306 when there is none.
  void InitForm() override;
  // The base connect; an open connection without a database gets the
  // default one.
  void ConnectDB() override;
  // Only the SSH tab is checked, and only when SSH is used.
  bool ValidateInput() override;
  void LoadFromOption(TDBLogonOption& option) override;
  void SaveToOption(TDBLogonOption& option) override;

 private:
  void chkUseSSHClick();
  void cbbDatabaseDropDown();
  void LoadDatabaseList();
  void SelectDefaultDatabase();
  bool RequireSSHField(QLineEdit* edit, const QString& message);

  QString FLastLoadedText;  // the combo text at the last load of the list
  bool FDatabasesLoaded = false;
};

// The database a logon without one goes to: the first schema that is not
// the server's own ("information_schema", "performance_schema", "mysql"),
// else the first schema, else "".
QString ChooseDefaultDatabase(const QStringList& schemas);

// Makes the form class known by name to Qt's type system, once.
void RegisterMysqlLogonFormClass();
