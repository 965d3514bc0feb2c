#include "app/dialogs/QuenlatLogonForm.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/windows/DBLogonForm.h"
#include "foundation/DBGlobalStore.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/SysUtils.h"
#include "platform/widgets/FormPosition.h"
#include "platform/widgets/HelpTopics.h"
#include "platform/widgets/MessageBoxes.h"

namespace {

QString ProviderOf(const TDBObjectFactory* AFactory) {
  return AFactory ? AFactory->GetDBDictionary()->GetProviderName() : QString();
}

bool Connected(const TDBObjectFactory* AFactory) {
  return AFactory && AFactory->GetConnection() && AFactory->GetConnection()->Connected();
}

}  // namespace

TQuenlatLogonForm::TQuenlatLogonForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("QuenlatLogonForm"));
  pgcDB = new QTabWidget(this);
  pgcDB->setObjectName(QStringLiteral("pgcDB"));
  tsSource = new QWidget(pgcDB);
  tsSource->setObjectName(QStringLiteral("tsSource"));
  tsDest = new QWidget(pgcDB);
  tsDest->setObjectName(QStringLiteral("tsDest"));
  pgcDB->addTab(tsSource, ProviderOf(SourceDBObjectFactory) + " (Source)");
  pgcDB->addTab(tsDest, ProviderOf(TargetDBObjectFactory) + " (Target)");

  // Docked before the buttons are made, so that Tab meets a tab's fields
  // first and the dialog's buttons last.
  SourceLogonForm = Dock(SourceDBObjectFactory, tsSource);
  TargetLogonForm = Dock(TargetDBObjectFactory, tsDest);

  auto* buttons = new QDialogButtonBox(this);
  btConnect = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
  btConnect->setObjectName(QStringLiteral("btConnect"));
  btCancel = buttons->addButton(QDialogButtonBox::Cancel);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btnHelp = buttons->addButton(QDialogButtonBox::Help);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  // Ok checks before it closes; the box must not close on its own.
  disconnect(buttons, nullptr, this, nullptr);
  connect(btConnect, &QPushButton::clicked, this, &TQuenlatLogonForm::btConnectClick);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] { OpenHelpTopic(HelpTopic()); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pgcDB);
  layout->addWidget(buttons);
  setWindowTitle(QStringLiteral("Tandrel Logon"));
  btConnect->setDefault(true);
}

TQuenlatLogonForm::~TQuenlatLogonForm() {
  // The docked forms belong to their logon objects: hand them back.
  for (TDBLogonForm* form : {SourceLogonForm, TargetLogonForm})
    if (form) {
      form->hide();
      form->setParent(nullptr);
    }
}

TDBLogonForm* TQuenlatLogonForm::Dock(TDBObjectFactory* AFactory, QWidget* ATab) {
  if (!AFactory) return nullptr;
  TDBLogonForm* form = TDBLogonForm::Of(*AFactory->GetDBLogon());
  form->setParent(ATab, Qt::Widget);
  form->SetFormUseMode(fumMultiLogon);
  auto* layout = new QVBoxLayout(ATab);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(form);
  form->show();
  return form;
}

bool TQuenlatLogonForm::Execute() {
  exec();
  return Connected(SourceDBObjectFactory) && Connected(TargetDBObjectFactory);
}

bool TQuenlatLogonForm::CheckSourceConnected() {
  return CheckConnected(SourceDBObjectFactory, 0, QStringLiteral("source"));
}

bool TQuenlatLogonForm::CheckTargetConnected() {
  return CheckConnected(TargetDBObjectFactory, 1, QStringLiteral("target"));
}

bool TQuenlatLogonForm::CheckConnected(TDBObjectFactory* AFactory, int ATab, const QString& ASide) {
  for (TDBLogonForm* form : {SourceLogonForm, TargetLogonForm})
    if (form) form->RefreshStatus();
  if (Connected(AFactory)) return true;
  pgcDB->setCurrentIndex(ATab);
  ShowMessageBox("Please log on to " + ASide + " " + ProviderOf(AFactory));
  return false;
}

QString TQuenlatLogonForm::HelpTopic() const {
  return "logon/" + LowerCase(pgcDB->tabText(pgcDB->currentIndex())) + "_logon.html";
}

void TQuenlatLogonForm::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // The main window owns the dialog, but it opens in the middle of the screen.
  CenterOnScreen(this);
  for (TDBLogonForm* form : {SourceLogonForm, TargetLogonForm})
    if (form) form->RefreshStatus();
}

void TQuenlatLogonForm::btConnectClick() {
  if (CheckSourceConnected() && CheckTargetConnected()) accept();
}
