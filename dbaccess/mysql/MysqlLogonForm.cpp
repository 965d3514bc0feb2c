#include "dbaccess/mysql/MysqlLogonForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaType>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dbaccess/mysql/MysqlDBHelper.h"
#include "dbaccess/mysql/MysqlDBLogonOption.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/RttiUtil.h"
#include "foundation/UIUtil.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "platform/widgets/DropDownComboBox.h"
#include "platform/widgets/NumberEdit.h"

namespace {

TMysqlDBLogonOption& MysqlOption(TDBLogonOption& option) {
  return *TRttiUtil::CastObject<TDBLogonOption, TMysqlDBLogonOption>(&option);
}

QString BoolText(bool value) {
  return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The server's schema names, read by the dictionary of the connection's kind.
QStringList SchemaNames(TUniConnection& connection) {
  const std::unique_ptr<TDBDictionary> dictionary = TDBObjectFactory::CreateDBDictionary(&connection);
  return dictionary->GetSchemas().Items();
}

}  // namespace

TMysqlLogonForm::TMysqlLogonForm(QWidget* owner) : TDBLogonForm(owner) {
  setObjectName(QStringLiteral("MysqlLogonForm"));
  setWindowTitle(QStringLiteral("MySQL Logon"));
  resize(394, 373);

  Label2 = Named(new QLabel(QStringLiteral("Recent Databases"), this), "Label2");
  auto* recent = Named(new QComboBox(this), "cbbRecentDatabases");  // a drop-down list
  pgc1 = Named(new QTabWidget(this), "pgc1");
  tsMysql = Named(new QWidget(pgc1), "tsMysql");
  tsSSH = Named(new QWidget(pgc1), "tsSSH");
  pgc1->addTab(tsMysql, QStringLiteral("MySQL"));
  pgc1->addTab(tsSSH, QStringLiteral("SSH"));
  auto* connectButton = Named(new QPushButton(QStringLiteral("Connect"), this), "btnConnect");
  connectButton->setDefault(true);
  auto* helpButton = Named(new QPushButton(QStringLiteral("Help"), this), "btnHelp");
  auto* status = Named(new QLabel(QStringLiteral("Not Connected"), this), "lblConnect");

  lbServer = Named(new QLabel(QStringLiteral("MySQL Host Address"), tsMysql), "lbServer");
  edServer = Named(new QLineEdit(QStringLiteral("localhost"), tsMysql), "edServer");
  lbPort = Named(new QLabel(QStringLiteral("Port"), tsMysql), "lbPort");
  edPort = Named(new TNumberEdit(tsMysql, 0, 65535), "edPort");
  edPort->SetValue(3306);
  lbUsername = Named(new QLabel(QStringLiteral("Username"), tsMysql), "lbUsername");
  edUsername = Named(new QLineEdit(tsMysql), "edUsername");
  lbPassword = Named(new QLabel(QStringLiteral("Password"), tsMysql), "lbPassword");
  edPassword = Named(new QLineEdit(tsMysql), "edPassword");
  edPassword->setEchoMode(QLineEdit::Password);
  chkSavePassword = Named(new QCheckBox(QStringLiteral("Save Password"), tsMysql), "chkSavePassword");
  lbDatabase = Named(new QLabel(QStringLiteral("Database"), tsMysql), "lbDatabase");
  cbbDatabase = Named(new TDropDownComboBox(tsMysql), "cbbDatabase");
  cbbDatabase->setEditable(true);
  chkUseUnicode = Named(new QCheckBox(QStringLiteral("Use Unicode"), tsMysql), "chkUseUnicode");
  chkUseUnicode->setChecked(true);

  chkUseSSH = Named(new QCheckBox(QStringLiteral("Use SSH Tunneling"), tsSSH), "chkUseSSH");
  Label4 = Named(new QLabel(QStringLiteral("SSH Host Address"), tsSSH), "Label4");
  edSSHHost = Named(new QLineEdit(tsSSH), "edSSHHost");
  Label5 = Named(new QLabel(QStringLiteral("SSH Port"), tsSSH), "Label5");
  seSSHPort = Named(new QSpinBox(tsSSH), "seSSHPort");
  seSSHPort->setRange(0, 65535);
  seSSHPort->setValue(22);
  Label6 = Named(new QLabel(QStringLiteral("User name"), tsSSH), "Label6");
  edSSHUserName = Named(new QLineEdit(tsSSH), "edSSHUserName");
  Label1 = Named(new QLabel(QStringLiteral("Password"), tsSSH), "Label1");
  edSSHPassword = Named(new QLineEdit(tsSSH), "edSSHPassword");
  edSSHPassword->setEchoMode(QLineEdit::Password);
  chkSSHSavePassword = Named(new QCheckBox(QStringLiteral("Save Password"), tsSSH), "chkSSHSavePassword");

  Label2->setBuddy(recent);
  lbServer->setBuddy(edServer);
  lbPort->setBuddy(edPort);
  lbUsername->setBuddy(edUsername);
  lbPassword->setBuddy(edPassword);
  lbDatabase->setBuddy(cbbDatabase);
  Label4->setBuddy(edSSHHost);
  Label5->setBuddy(seSSHPort);
  Label6->setBuddy(edSSHUserName);
  Label1->setBuddy(edSSHPassword);

  auto* mysqlGrid = new QGridLayout(tsMysql);
  mysqlGrid->addWidget(lbServer, 0, 0);
  mysqlGrid->addWidget(edServer, 0, 1, 1, 2);
  mysqlGrid->addWidget(lbPort, 1, 0);
  mysqlGrid->addWidget(edPort, 1, 1);
  mysqlGrid->addWidget(lbUsername, 2, 0);
  mysqlGrid->addWidget(edUsername, 2, 1, 1, 2);
  mysqlGrid->addWidget(lbPassword, 3, 0);
  mysqlGrid->addWidget(edPassword, 3, 1);
  mysqlGrid->addWidget(chkSavePassword, 3, 2);
  mysqlGrid->addWidget(lbDatabase, 4, 0);
  mysqlGrid->addWidget(cbbDatabase, 4, 1, 1, 2);
  mysqlGrid->addWidget(chkUseUnicode, 5, 1, 1, 2);
  mysqlGrid->setColumnStretch(1, 1);
  mysqlGrid->setRowStretch(6, 1);

  auto* sshGrid = new QGridLayout(tsSSH);
  sshGrid->addWidget(chkUseSSH, 0, 0, 1, 3);
  sshGrid->addWidget(Label4, 1, 0);
  sshGrid->addWidget(edSSHHost, 1, 1, 1, 2);
  sshGrid->addWidget(Label5, 2, 0);
  sshGrid->addWidget(seSSHPort, 2, 1);
  sshGrid->addWidget(Label6, 3, 0);
  sshGrid->addWidget(edSSHUserName, 3, 1, 1, 2);
  sshGrid->addWidget(Label1, 4, 0);
  sshGrid->addWidget(edSSHPassword, 4, 1);
  sshGrid->addWidget(chkSSHSavePassword, 4, 2);
  sshGrid->setColumnStretch(1, 1);
  sshGrid->setRowStretch(5, 1);

  auto* recentRow = new QHBoxLayout;
  recentRow->addWidget(Label2);
  recentRow->addWidget(recent, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(status, 1);
  buttons->addWidget(connectButton);
  buttons->addWidget(helpButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(recentRow);
  layout->addWidget(pgc1, 1);
  layout->addLayout(buttons);
  // Tab follows the form from the top: the fields of the page shown, then
  // Connect and Help.
  OrderTabs({recent, pgc1, edServer, edPort, edUsername, edPassword, chkSavePassword, cbbDatabase, chkUseUnicode,
             chkUseSSH, edSSHHost, seSSHPort, edSSHUserName, edSSHPassword, chkSSHSavePassword, connectButton,
             helpButton});

  // Follows the check box also when a saved logon is shown.
  connect(chkUseSSH, &QCheckBox::toggled, this, &TMysqlLogonForm::chkUseSSHClick);
  connect(cbbDatabase, &TDropDownComboBox::DropDown, this, &TMysqlLogonForm::cbbDatabaseDropDown);
  chkUseSSHClick();
}

void TMysqlLogonForm::InitForm() {
  LoadRecentDatabases();
  if (cbbRecentDatabases && cbbRecentDatabases->count() > 0) return;
  edUsername->setText(QStringLiteral("root"));
  edPassword->setText(QString());
  edServer->setText(QStringLiteral("localhost"));
  cbbDatabase->setEditText(QString());
  edPort->SetValue(3306);
  chkUseUnicode->setChecked(true);
}

void TMysqlLogonForm::ConnectDB() {
  TDBLogonForm::ConnectDB();
  if (Conn().Connected() && Conn().Database().isEmpty()) SelectDefaultDatabase();
}

bool TMysqlLogonForm::ValidateInput() {
  if (!chkUseSSH->isChecked()) return true;
  return RequireSSHField(edSSHHost, QStringLiteral("Please input SSH Host Address.")) &&
         RequireSSHField(edSSHUserName, QStringLiteral("Please input SSH Username.")) &&
         RequireSSHField(edSSHPassword, QStringLiteral("Please input SSH Password."));
}

void TMysqlLogonForm::LoadFromOption(TDBLogonOption& option) {
  const TMysqlDBLogonOption& mysql = MysqlOption(option);
  edUsername->setText(mysql.Username);
  edPassword->setText(mysql.Password);
  chkSavePassword->setChecked(mysql.SavePassword);
  edServer->setText(mysql.Server);
  cbbDatabase->setEditText(mysql.Database);
  edPort->SetValue(StrToIntDef(mysql.Port, 3306));
  chkUseUnicode->setChecked(StrToBoolDef(mysql.UseUnicode, false));
  chkUseSSH->setChecked(mysql.UseSSH);
  edSSHHost->setText(mysql.SSHOption->SSHHost);
  seSSHPort->setValue(mysql.SSHOption->SSHPort);
  edSSHUserName->setText(mysql.SSHOption->SSHUserName);
  edSSHPassword->setText(mysql.SSHOption->SSHPassword);
  chkSSHSavePassword->setChecked(mysql.SSHOption->SSHSavePassword);
}

void TMysqlLogonForm::SaveToOption(TDBLogonOption& option) {
  TMysqlDBLogonOption& mysql = MysqlOption(option);
  mysql.Username = edUsername->text();
  mysql.Password = edPassword->text();
  mysql.SavePassword = chkSavePassword->isChecked();
  mysql.Server = edServer->text();
  mysql.Database = cbbDatabase->currentText();
  mysql.Port = IntToStr(edPort->Value());
  mysql.UseUnicode = BoolText(chkUseUnicode->isChecked());
  mysql.UseSSH = chkUseSSH->isChecked();
  mysql.SSHOption->SSHHost = edSSHHost->text();
  mysql.SSHOption->SSHPort = seSSHPort->value();
  mysql.SSHOption->SSHUserName = edSSHUserName->text();
  mysql.SSHOption->SSHPassword = edSSHPassword->text();
  mysql.SSHOption->SSHSavePassword = chkSSHSavePassword->isChecked();
}

void TMysqlLogonForm::chkUseSSHClick() {
  const bool useSSH = chkUseSSH->isChecked();
  for (QWidget* edit : {static_cast<QWidget*>(edSSHHost), static_cast<QWidget*>(seSSHPort),
                        static_cast<QWidget*>(edSSHUserName), static_cast<QWidget*>(edSSHPassword)})
    edit->setEnabled(useSSH);
}

void TMysqlLogonForm::cbbDatabaseDropDown() {
  if (FDatabasesLoaded && cbbDatabase->currentText() == FLastLoadedText) return;
  try {
    LoadDatabaseList();
  } catch (const Exception& e) {
    RefreshStatus();
    ReportError(e);
    return;
  }
  FLastLoadedText = cbbDatabase->currentText();
  FDatabasesLoaded = true;
  // Reading the list closed the connection.
  RefreshStatus();
}

void TMysqlLogonForm::LoadDatabaseList() {
  if (!ConnectWithoutDatabase()) return;
  const QStringList names = SchemaNames(Conn());
  const QString text = cbbDatabase->currentText();
  cbbDatabase->clear();
  cbbDatabase->addItems(names);
  Conn().Close();
  if (names.isEmpty()) {
    cbbDatabase->setEditText(text);
    return;
  }
  const int index = int(names.indexOf(text));
  cbbDatabase->setCurrentIndex(index >= 0 ? index : 0);
}

void TMysqlLogonForm::SelectDefaultDatabase() {
  TUniConnection& connection = Conn();
  const QString database = ChooseDefaultDatabase(SchemaNames(connection));
  connection.SetDatabase(database);
  if (!database.isEmpty()) {
    // The open session goes on in the chosen database, as a connection
    // opened with it would.
    TUniQuery query(&connection);
    query.SetSQL("use " + TMysqlDBHelper().QuoteName(database));
    query.Execute();
  }
  cbbDatabase->setEditText(connection.Database());
}

bool TMysqlLogonForm::RequireSSHField(QLineEdit* edit, const QString& message) {
  if (!Trim(edit->text()).isEmpty()) return true;
  Prompts().Inform(message);
  pgc1->setCurrentWidget(tsSSH);
  edit->setFocus();
  return false;
}

QString ChooseDefaultDatabase(const QStringList& schemas) {
  for (const QString& name : schemas)
    if (name != "information_schema" && name != "performance_schema" && name != "mysql") return name;
  return schemas.isEmpty() ? QString("") : schemas.constFirst();
}

void RegisterMysqlLogonFormClass() {
  if (!QMetaType::fromName("TMysqlLogonForm*").isValid()) qRegisterMetaType<TMysqlLogonForm*>();
}
