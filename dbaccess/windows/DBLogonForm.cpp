#include "dbaccess/windows/DBLogonForm.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/logon/DBLogonOption.h"
#include "dbaccess/logon/TunnelLogon.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/DBGlobalStore.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/RttiUtil.h"
#include "foundation/UIUtil.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "platform/widgets/HelpTopics.h"
#include "platform/widgets/WaitCursor.h"

namespace {

const QColor ConnectedColor(0, 128, 0);
const QColor FailedColor(255, 0, 0);
constexpr int ConfigButtonWidening = 16;

}  // namespace

TDBLogonForm::TDBLogonForm(QWidget* owner) : QDialog(owner) {}

TDBLogonForm::~TDBLogonForm() = default;

std::unique_ptr<TDBLogonForm> TDBLogonForm::CreateLogonForm(const QString& ADBType) {
  return TRttiUtil::CreateComponentInstance<TDBLogonForm>(GetDBClassName(ADBType, "LogonForm"));
}

TDBLogonForm* TDBLogonForm::Of(TDBLogon& ALogon) {
  // A widget needs the GUI application object; the command-line road may
  // run without one and never shows the form.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw Exception(QStringLiteral("The logon form needs the program's window system."));
  if (!ALogon.LogonForm) {
    std::unique_ptr<TDBLogonForm> form = CreateLogonForm(ALogon.DBType);
    form->SetSSHConnection(ALogon.SSHConnection.get());
    form->SetPrompts(&ALogon.Prompts);
    form->SetDBLogonOption(ALogon.LogonOption.get());
    ALogon.LogonForm = std::move(form);
  }
  auto* form = static_cast<TDBLogonForm*>(ALogon.LogonForm.get());
  form->SetConnection(ALogon.Connection.get());
  return form;
}

void TDBLogonForm::SetFormUseMode(TFormUseMode mode) {
  lblConnect = FindComponentOrRaise<QLabel>(this, "lblConnect");
  btnConnect = FindComponentOrRaise<QPushButton>(this, "btnConnect");
  btnHelp = FindComponentOrRaise<QPushButton>(this, "btnHelp");
  cbbRecentDatabases = FindComponentOrRaise<QComboBox>(this, "cbbRecentDatabases");
  connect(btnConnect, &QPushButton::clicked, this, &TDBLogonForm::btnConnectClick, Qt::UniqueConnection);
  connect(btnHelp, &QPushButton::clicked, this, &TDBLogonForm::btnHelpClick, Qt::UniqueConnection);
  FFormUseMode = mode;
  SetButtonCaption();
  if (mode == fumConfig) btnConnect->setMinimumWidth(btnConnect->sizeHint().width() + ConfigButtonWidening);
  else btnConnect->setMinimumWidth(0);
  if (mode == fumSingleLogon) setWindowTitle(QStringLiteral("Logon - Tandrel"));
  const bool buttonsShown = mode != fumSwitchLogon;
  btnConnect->setVisible(buttonsShown);
  btnHelp->setVisible(buttonsShown);
  lblConnect->setVisible(buttonsShown);
  lblConnect->repaint();
  btnConnect->repaint();
  ShowNotConnected();
}

void TDBLogonForm::SetConnection(TUniConnection* connection) {
  FConnection = connection;
  InitForm();
}

const TLogonPrompts& TDBLogonForm::Prompts() const {
  static const TLogonPrompts boxes;
  return FPrompts ? *FPrompts : boxes;
}

void TDBLogonForm::Connect() {
  if (!ValidateInput()) return;
  ShowConnecting();
  const TWaitCursor waitCursor(*this);
  try {
    BeforeConnect();
    DoConnect();
    ShowConnected();
  } catch (const Exception& e) {
    ShowFailed();
    throw Exception(e.Message() + GetConnectErrorDetail());
  }
}

bool TDBLogonForm::ConnectWithoutDatabase() {
  if (!ValidateInput()) return false;
  SaveToOption(Option());
  Option().ApplyToConnectionWithSSH(Conn(), Tunnel());
  Conn().SetDatabase(QString(""));
  // The connection does not follow changed settings while it is open.
  Conn().Close();
  ConnectDB();
  return true;
}

void TDBLogonForm::RefreshStatus() {
  if (FConnection && FConnection->Connected()) ShowConnected();
  else ShowNotConnected();
}

QString TDBLogonForm::GetSideName() const {
  if (!SourceDBObjectFactory || !TargetDBObjectFactory || SourceDBObjectFactory == TargetDBObjectFactory)
    return QString("");
  return IsSourceSide() ? QStringLiteral("Source") : QStringLiteral("Dest");
}

bool TDBLogonForm::IsSourceSide() const {
  return FConnection && SourceDBObjectFactory && SourceDBObjectFactory->GetConnection() == FConnection;
}

bool TDBLogonForm::IsTargetSide() const {
  return FConnection && TargetDBObjectFactory && TargetDBObjectFactory->GetConnection() == FConnection;
}

void TDBLogonForm::LoadRecentDatabases() {
  cbbRecentDatabases = FindComponentOrRaise<QComboBox>(this, "cbbRecentDatabases");
  connect(cbbRecentDatabases, &QComboBox::activated, this, &TDBLogonForm::RecentDatabaseChange,
          Qt::UniqueConnection);
  QStringList entries;
  Option().GetRecentEntries(entries);
  cbbRecentDatabases->clear();
  cbbRecentDatabases->addItems(entries);
  if (entries.isEmpty()) return;
  int index = int(entries.indexOf(Option().GetLastServer(GetSideName())));
  if (index < 0) index = 0;
  cbbRecentDatabases->setCurrentIndex(index);
  try {
    Option().LoadFromRegistry(entries.at(index));
    LoadFromOption(Option());
  } catch (const Exception& e) {
    // A damaged saved logon must not keep the form from opening; the user
    // can still type the settings.
    TLog::Global().Error("Cannot load the saved logon \"" + entries.at(index) + "\": " + e.Message());
  }
}

QString TDBLogonForm::HelpTopic() const {
  QString topic = FConnection ? LowerCase(FConnection->ProviderName()) : QString();
  if (topic == "sql server") topic = QStringLiteral("mssql");
  return "logon/" + topic + "_logon.html";
}

void TDBLogonForm::ConnectDB() {
  if (Option().UseSSH) ConnectThroughTunnel(Conn(), Tunnel(), Prompts());
  Conn().Open();
}

void TDBLogonForm::DoConnect() {
  SaveToOption(Option());
  Option().ApplyToConnectionWithSSH(Conn(), Tunnel());
  // The connection does not follow changed settings while it is open.
  Conn().Close();
  ConnectDB();
  if (!Conn().Connected()) return;
  const QString key = Option().GetConnectionKey(Conn());
  Option().SaveToRegistry(key);
  Option().SetLastServer(key, GetSideName());
  ShowRecentDatabases(key);
  TLog::Global().Debug(Option().GetDescription());
}

void TDBLogonForm::ShowRecentDatabases(const QString& AChosen) {
  if (!cbbRecentDatabases) return;
  QStringList entries;
  Option().GetRecentEntries(entries);
  // The list follows the registry; the controls keep what the user typed.
  const QSignalBlocker quiet(cbbRecentDatabases);
  cbbRecentDatabases->clear();
  cbbRecentDatabases->addItems(entries);
  cbbRecentDatabases->setCurrentIndex(int(entries.indexOf(AChosen)));
}

void TDBLogonForm::keyPressEvent(QKeyEvent* event) {
  const bool plain = event->modifiers() == Qt::NoModifier ||
                     (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && btnConnect &&
      btnConnect->isVisible()) {
    if (btnConnect->isEnabled()) btnConnect->click();
    return;
  }
  if (!isWindow() && event->matches(QKeySequence::Cancel)) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TDBLogonForm::OrderTabs(const QList<QWidget*>& AControls) {
  for (int i = 1; i < AControls.size(); ++i) QWidget::setTabOrder(AControls[i - 1], AControls[i]);
}

void TDBLogonForm::ReportError(const Exception& error) const {
  Prompts().Inform(error.Message());
}

TDBLogonOption& TDBLogonForm::Option() const {
  if (!FDBLogonOption) throw Exception(QStringLiteral("The logon form has no logon option."));
  return *FDBLogonOption;
}

TSSHConnection& TDBLogonForm::Tunnel() const {
  if (!FSSHConnection) throw Exception(QStringLiteral("The logon form has no SSH tunnel."));
  return *FSSHConnection;
}

TUniConnection& TDBLogonForm::Conn() const {
  if (!FConnection) throw Exception(QStringLiteral("The logon form has no connection."));
  return *FConnection;
}

void TDBLogonForm::btnConnectClick() {
  try {
    Connect();
  } catch (const Exception& e) {
    ReportError(e);
    return;
  }
  if (FFormUseMode == fumSingleLogon && FConnection && FConnection->Connected()) accept();
}

void TDBLogonForm::btnHelpClick() {
  OpenHelpTopic(HelpTopic());
}

void TDBLogonForm::RecentDatabaseChange(int index) {
  if (index < 0) return;
  try {
    Option().LoadFromRegistry(cbbRecentDatabases->itemText(index));
    LoadFromOption(Option());
  } catch (const Exception& e) {
    ReportError(e);
  }
}

void TDBLogonForm::SetStatus(const QString& text, const QColor* color) {
  if (!lblConnect) return;
  lblConnect->setText(text);
  QPalette palette = lblConnect->palette();
  palette.setColor(QPalette::WindowText, color ? *color : QApplication::palette(lblConnect).color(QPalette::WindowText));
  lblConnect->setPalette(palette);
}

void TDBLogonForm::ShowConnecting() {
  SetStatus(QStringLiteral("Connecting ..."), nullptr);
  repaint();
}

void TDBLogonForm::ShowConnected() {
  SetStatus(FFormUseMode == fumConfig ? QStringLiteral("Successful!") : QStringLiteral("Connected."), &ConnectedColor);
}

void TDBLogonForm::ShowNotConnected() {
  SetStatus(FFormUseMode == fumConfig ? QString("") : QStringLiteral("Not Connected."), nullptr);
}

void TDBLogonForm::ShowFailed() {
  SetStatus(QStringLiteral("Cannot Connect."), &FailedColor);
}

void TDBLogonForm::SetButtonCaption() {
  if (btnConnect) btnConnect->setText(FFormUseMode == fumConfig ? QStringLiteral("Test Connection") : QStringLiteral("Connect"));
}
