#pragma once
// What the logon forms of every database kind share: the connect button and
// its status label, the "Recent Databases" list kept in the registry, the
// help button, the connect sequence with its status texts and the saving of
// a successful logon. The form works on three objects its owner (the side's
// logon object) hands it: the side's connection, SSH tunnel and logon
// option, which carries every value between the controls and the
// connection. Each kind derives its own ("U<Type>LogonForm"), whose
// controls carry the names this base finds them by.

#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

#include "dbaccess/logon/LogonPrompts.h"
#include "foundation/FormUseMode.h"

class Exception;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class TDBLogon;
class TDBLogonOption;
class TSSHConnection;
class TUniConnection;

class TDBLogonForm : public QDialog {
  Q_OBJECT

 public:
  explicit TDBLogonForm(QWidget* owner = nullptr);
  ~TDBLogonForm() override;

  // The logon form of a DB type ("U<T>LogonForm.T<T>LogonForm"), a new
  // component without owner.
  static std::unique_ptr<TDBLogonForm> CreateLogonForm(const QString& ADBType);
  // The side's form, initialised for its connection: made for the logon's
  // kind on first use and kept by the logon (which owns it), with the
  // logon's tunnel, prompts and logon option. Raises on a run without a
  // GUI application object.
  static TDBLogonForm* Of(TDBLogon& ALogon);

  TFormUseMode FormUseMode() const { return FFormUseMode; }
  // Binds lblConnect, btnConnect, btnHelp and cbbRecentDatabases, hooks the
  // two buttons, and sets the texts and visible controls of the mode. The
  // owner sets it before the form is shown.
  void SetFormUseMode(TFormUseMode mode);
  TUniConnection* Connection() const { return FConnection; }
  // Stores the connection (not owned) and initialises the form from it.
  void SetConnection(TUniConnection* connection);
  TSSHConnection* SSHConnection() const { return FSSHConnection; }
  void SetSSHConnection(TSSHConnection* ssh) { FSSHConnection = ssh; }
  TDBLogonOption* DBLogonOption() const { return FDBLogonOption; }
  void SetDBLogonOption(TDBLogonOption* option) { FDBLogonOption = option; }
  // The boxes and the display test (not owned); the real boxes by default.
  const TLogonPrompts& Prompts() const;
  void SetPrompts(const TLogonPrompts* prompts) { FPrompts = prompts; }

  // Checks the controls, then connects and saves the logon in the recent
  // list. A failure shows "Cannot Connect." and raises the message
  // followed by the kind's detail.
  void Connect();
  // Connects with the controls' settings but without a database, saving
  // nothing; false when the controls do not validate.
  bool ConnectWithoutDatabase();
  // Connected or not connected, as the connection is.
  void RefreshStatus();
  // "Source" or "Dest" for the side whose factory holds this form's
  // connection; "" unless there are two different factories.
  QString GetSideName() const;
  bool IsSourceSide() const;
  bool IsTargetSide() const;
  // Fills the recent list and shows the last logon of this side, or the
  // first one in the list.
  void LoadRecentDatabases();
  // The recent list read afresh (a logon just saved joins it), AChosen
  // shown; the controls are left as they are.
  void ShowRecentDatabases(const QString& AChosen);
  // The help page of the connection's kind ("logon/sqlite_logon.html").
  QString HelpTopic() const;

 protected:
  // Fills the recent list and sets the kind's defaults.
  virtual void InitForm() = 0;
  // Opens the connection; through the tunnel when the option says UseSSH.
  virtual void ConnectDB();
  // Checks the controls; shows its message and answers false on a failure.
  virtual bool ValidateInput() = 0;
  virtual void BeforeConnect() {}
  // Appended to the message of a failed connect.
  virtual QString GetConnectErrorDetail() const { return QString(""); }
  virtual void LoadFromOption(TDBLogonOption& option) = 0;
  virtual void SaveToOption(TDBLogonOption& option) = 0;

  // Return presses Connect (also while the form is docked in a dialog whose
  // own default button would take it); Escape in a docked form goes to the
  // dialog around it.
  void keyPressEvent(QKeyEvent* event) override;

  void DoConnect();
  // Tab goes through AControls in this order (a control's own parts, such
  // as a file edit's button, follow it).
  void OrderTabs(const QList<QWidget*>& AControls);
  // For event handlers: the failure's message in a box.
  void ReportError(const Exception& error) const;
  // The objects the owner handed over; an error when one is missing.
  TDBLogonOption& Option() const;
  TUniConnection& Conn() const;
  TSSHConnection& Tunnel() const;

  QLabel* lblConnect = nullptr;
  QPushButton* btnConnect = nullptr;
  QPushButton* btnHelp = nullptr;
  QComboBox* cbbRecentDatabases = nullptr;

 private:
  void btnConnectClick();
  void btnHelpClick();
  void RecentDatabaseChange(int index);
  void SetStatus(const QString& text, const QColor* color);
  void ShowConnecting();
  void ShowConnected();
  void ShowNotConnected();
  void ShowFailed();
  void SetButtonCaption();

  TFormUseMode FFormUseMode = fumConfig;
  TUniConnection* FConnection = nullptr;
  TSSHConnection* FSSHConnection = nullptr;
  TDBLogonOption* FDBLogonOption = nullptr;
  const TLogonPrompts* FPrompts = nullptr;
};
