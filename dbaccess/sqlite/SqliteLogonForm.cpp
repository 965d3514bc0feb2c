#include "dbaccess/sqlite/SqliteLogonForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaType>
#include <QPushButton>
#include <QVBoxLayout>

#include "dbaccess/sqlite/SqliteDBLogonOption.h"
#include "foundation/RttiUtil.h"
#include "foundation/UIUtil.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "platform/widgets/FileNameEdit.h"

namespace {

const QString SqliteFileFilter = QStringLiteral("SQLite DB Files (*.db,*.db3,*.sqlite)|*.db;*.db3;*.sqlite");
const QString SqliteDefaultExt = QStringLiteral("db");
// Tried in this order when the file has a password.
const char* const Ciphers[] = {"leTripleDES", "leBlowfish", "leAES128", "leAES192", "leAES256", "leCast128", "leRC4"};

TSqliteDBLogonOption& SqliteOption(TDBLogonOption& option) {
  return *TRttiUtil::CastObject<TDBLogonOption, TSqliteDBLogonOption>(&option);
}

}  // namespace

TSqliteLogonForm::TSqliteLogonForm(QWidget* owner) : TDBLogonForm(owner) {
  setObjectName(QStringLiteral("SqliteLogonForm"));
  setWindowTitle(QStringLiteral("SQLite Logon"));
  resize(394, 193);

  Panel = Named(new QFrame(this), "Panel");
  Label1 = Named(new QLabel(QStringLiteral("Recent Databases"), Panel), "Label1");
  auto* recent = Named(new QComboBox(Panel), "cbbRecentDatabases");  // a drop-down list
  lblFile = Named(new QLabel(QStringLiteral("Sqlite File"), Panel), "lblFile");
  edtSqliteFile = Named(new TFileNameEdit(Panel), "edtSqliteFile");
  edtSqliteFile->DefaultExt = SqliteDefaultExt;
  edtSqliteFile->Filter = SqliteFileFilter;
  btnNew = Named(new QPushButton(QStringLiteral("New "), Panel), "btnNew");
  btnNew->setVisible(false);
  lbPassword = Named(new QLabel(QStringLiteral("Password"), Panel), "lbPassword");
  edtPassword = Named(new QLineEdit(Panel), "edtPassword");
  edtPassword->setEchoMode(QLineEdit::Password);
  chkSavePassword = Named(new QCheckBox(QStringLiteral("Save Password"), Panel), "chkSavePassword");
  auto* connectButton = Named(new QPushButton(QStringLiteral("Connect"), Panel), "btnConnect");
  connectButton->setDefault(true);
  auto* helpButton = Named(new QPushButton(QStringLiteral("Help"), Panel), "btnHelp");
  auto* status = Named(new QLabel(QStringLiteral("Not Connected"), Panel), "lblConnect");
  chkUseUnicode = Named(new QCheckBox(QStringLiteral("Use Unicode"), Panel), "chkUseUnicode");
  chkUseUnicode->setChecked(true);

  dlgNewSqliteFile = Named(new QFileDialog(this, QStringLiteral("New SQLite File")), "dlgNewSqliteFile");
  dlgNewSqliteFile->setAcceptMode(QFileDialog::AcceptSave);
  dlgNewSqliteFile->setDefaultSuffix(SqliteDefaultExt);
  dlgNewSqliteFile->setNameFilter(FileDialogNameFilter(SqliteFileFilter));

  Label1->setBuddy(recent);
  lblFile->setBuddy(edtSqliteFile);
  edtSqliteFile->SetCaption(lblFile->text());
  lbPassword->setBuddy(edtPassword);
  auto* grid = new QGridLayout(Panel);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(recent, 0, 1, 1, 2);
  grid->addWidget(lblFile, 1, 0);
  // A file name is long: its edit takes the whole row, beside New when shown.
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(edtSqliteFile, 1);
  fileRow->addWidget(btnNew);
  grid->addLayout(fileRow, 1, 1, 1, 2);
  grid->addWidget(lbPassword, 2, 0);
  grid->addWidget(edtPassword, 2, 1);
  grid->addWidget(chkSavePassword, 2, 2);
  // Use Unicode sits with the fields, above Connect, so that Tab meets it
  // where it is seen.
  grid->addWidget(chkUseUnicode, 3, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(status, 1);
  buttons->addWidget(connectButton);
  buttons->addWidget(helpButton);
  // The buttons at the foot of the tab, as on the other side's.
  grid->setRowStretch(4, 1);
  grid->addLayout(buttons, 5, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel, 1);
  // Tab follows the form from the top: the fields, then Connect and Help.
  OrderTabs({recent, edtSqliteFile, btnNew, edtPassword, chkSavePassword, chkUseUnicode, connectButton, helpButton});

  connect(btnNew, &QPushButton::clicked, this, &TSqliteLogonForm::btnNewClick);
}

void TSqliteLogonForm::InitForm() {
  LoadRecentDatabases();
  btnNew->setVisible(IsTargetSide());
  repaint();
}

void TSqliteLogonForm::ConnectDB() {
  TUniConnection& connection = Conn();
  const QString password = edtPassword->text();
  if (Trim(password).isEmpty()) {
    connection.ProviderOptions().SetValue("EncryptionAlgorithm", "leDefault");
    connection.ProviderOptions().SetValue("EncryptionKey", QString());
    connection.Open();
    return;
  }
  QString lastError;
  for (const char* cipher : Ciphers) {
    connection.ProviderOptions().SetValue("EncryptionAlgorithm", QString::fromLatin1(cipher));
    connection.ProviderOptions().SetValue("EncryptionKey", password);
    try {
      connection.Open();
      return;
    } catch (const Exception& e) {
      lastError = e.Message();
    }
  }
  throw Exception(lastError);
}

bool TSqliteLogonForm::ValidateInput() {
  if (!edtSqliteFile->FileName().isEmpty()) return true;
  Prompts().Inform(QStringLiteral("Please input Sqlite file name."));
  edtSqliteFile->setFocus();
  return false;
}

void TSqliteLogonForm::BeforeConnect() {
  const QString fileName = edtSqliteFile->FileName();
  if (!QFileInfo::exists(fileName) && IsTargetSide()) CreateDatabaseFile(fileName);
}

QString TSqliteLogonForm::GetConnectErrorDetail() const {
  return "  Sqlite file: " + edtSqliteFile->FileName();
}

void TSqliteLogonForm::LoadFromOption(TDBLogonOption& option) {
  const TSqliteDBLogonOption& sqlite = SqliteOption(option);
  edtSqliteFile->SetFileName(sqlite.Database);
  chkUseUnicode->setChecked(StrToBoolDef(sqlite.UseUnicode, false));
  edtPassword->setText(sqlite.Password);
  chkSavePassword->setChecked(sqlite.SavePassword);
}

void TSqliteLogonForm::SaveToOption(TDBLogonOption& option) {
  TSqliteDBLogonOption& sqlite = SqliteOption(option);
  sqlite.Database = edtSqliteFile->FileName();
  sqlite.Password = edtPassword->text();
  sqlite.SavePassword = chkSavePassword->isChecked();
  sqlite.UseUnicode = chkUseUnicode->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
}

void TSqliteLogonForm::btnNewClick() {
  if (dlgNewSqliteFile->exec() != QDialog::Accepted || dlgNewSqliteFile->selectedFiles().isEmpty()) return;
  const QString fileName = dlgNewSqliteFile->selectedFiles().constFirst();
  edtSqliteFile->SetFileName(fileName);
  try {
    CreateDatabaseFile(fileName);
  } catch (const Exception& e) {
    ReportError(e);
  }
}

void TSqliteLogonForm::CreateDatabaseFile(const QString& fileName) {
  TUniConnection& connection = Conn();
  connection.Close();
  connection.SetDatabase(fileName);
  connection.ProviderOptions().SetValue("ForceCreateDatabase", "True");
  connection.ProviderOptions().SetValue("Direct", "True");
  connection.Open();
  connection.Close();
}

void RegisterSqliteLogonFormClass() {
  if (!QMetaType::fromName("TSqliteLogonForm*").isValid()) qRegisterMetaType<TSqliteLogonForm*>();
}
