#pragma once
// "Tandrel Logon": both sides' logon forms docked on a tab each. Each docked
// form connects its own side; this dialog only checks, on Ok, that both are
// connected, and tells its caller whether they are.

#include <QDialog>

class QPushButton;
class QTabWidget;
class TDBLogonForm;
class TDBObjectFactory;

class TQuenlatLogonForm : public QDialog {
  Q_OBJECT

 public:
  // Docks the logon forms of the process's two sides.
  explicit TQuenlatLogonForm(QWidget* AOwner = nullptr);
  ~TQuenlatLogonForm() override;

  // Shows the dialog modally; true when both sides are connected afterwards,
  // however it was closed.
  bool Execute();
  bool CheckSourceConnected();
  bool CheckTargetConnected();
  // The help page of the active tab.
  QString HelpTopic() const;

  // The sides' own forms: docked here, owned by their logon objects.
  TDBLogonForm* SourceLogonForm = nullptr;
  TDBLogonForm* TargetLogonForm = nullptr;

  QTabWidget* pgcDB;
  QWidget* tsSource;
  QWidget* tsDest;
  QPushButton* btConnect;
  QPushButton* btCancel;
  QPushButton* btnHelp;

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  static TDBLogonForm* Dock(TDBObjectFactory* AFactory, QWidget* ATab);
  bool CheckConnected(TDBObjectFactory* AFactory, int ATab, const QString& ASide);
  void btConnectClick();
};
