#include "app/mainwindow/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "app/application/ConvertApp.h"
#include "app/dialogs/QuenlatLogonForm.h"
#include "app/mainwindow/DBConvertFormManager.h"
#include "app/mainwindow/DBFacade.h"
#include "app/mainwindow/DBInfoDlg.h"
#include "app/mainwindow/DBObjectView.h"
#include "app/mainwindow/DialogFactory.h"
#include "app/mainwindow/MDIWindowMenu.h"
#include "app/mainwindow/Workspace.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/DBGlobalStore.h"
#include "foundation/SystemUtil.h"
#include "foundation/WebUtil.h"
#include "platform/widgets/FormPosition.h"
#include "platform/widgets/HelpTopics.h"
#include "platform/widgets/MessageBoxes.h"
#include "wizard/batch/BatchFileCreator.h"
#include "wizard/batch/LogonBatchFileCreator.h"
#include "wizard/saving/SessionSaveDlg.h"
#include "wizard/wizards/WizardKinds.h"

TMainForm* MainForm = nullptr;

namespace {

using ConvertTypes::QueryToTable;
using ConvertTypes::TableToTable;
const QString& TablesToTables = ConvertTypes::TableSetToTableSet;
const QString& TablesToTable = ConvertTypes::TableSetToTable;

}  // namespace

TMainForm::TMainForm(QWidget* AParent) : TMainWindow(AParent) {
  CreateControls();
  // The fields copy the globals of the same names, which they shadow here.
  TDBObjectFactory* const sourceFactory = ::SourceDBObjectFactory;
  TDBObjectFactory* const targetFactory = ::TargetDBObjectFactory;
  LogonForm = std::make_unique<TQuenlatLogonForm>(this);
  DialogFactory = std::make_unique<TDialogFactory>();
  SourceDBObjectFactory = sourceFactory;
  TargetDBObjectFactory = targetFactory;
  SourceFacade = std::make_unique<TDBFacade>();
  SourceFacade->SetDBObjectFactory(SourceDBObjectFactory);
  TargetFacade = std::make_unique<TDBFacade>();
  TargetFacade->SetDBObjectFactory(TargetDBObjectFactory);
  FormManager = std::make_unique<TDBConvertFormManager>(this, mdiClient, pgcChild);
  Workspace = std::make_unique<TWorkspace>(FormManager.get());
  SourceObjectView =
      std::make_unique<TDBObjectView>(tvSourceDB, lblSourceSchema, cbbSourceSchema, ilDBObject, pmSourceDBTree);
  SourceObjectView->OnViewData = [this] { actSourceViewTableData->trigger(); };
  TargetObjectView =
      std::make_unique<TDBObjectView>(tvTargetDB, lblTargetSchema, cbbTargetSchema, ilDBObject, pmTargetDBTree);
  TargetObjectView->OnViewData = [this] { actTargetViewTableData->trigger(); };
  mnuAbout->setText(QStringLiteral("About Tandrel"));
  setWindowTitle(QStringLiteral("Tandrel"));
  ConnectActions();
  MainForm = this;
  SetCurrent(this);
}

TMainForm::~TMainForm() {
  if (MainForm == this) MainForm = nullptr;
  if (Current() == this) SetCurrent(nullptr);
  // The children go before the managers that track them.
  FormManager->CloseAll();
  SourceObjectView.reset();
  TargetObjectView.reset();
  DialogFactory.reset();
  FormManager.reset();
  Workspace.reset();
  SourceFacade.reset();
  TargetFacade.reset();
}

void TMainForm::ConnectActions() {
  connect(actLogon, &QAction::triggered, this, &TMainForm::actLogonExecute);
  connect(actLogoff, &QAction::triggered, this, &TMainForm::actLogoffExecute);
  connect(actExit, &QAction::triggered, this, [this] {
    if (close()) QCoreApplication::quit();
  });
  connect(actTableToTable, &QAction::triggered, this, [this] { RunWizard(TableToTable); });
  connect(actQueryToTable, &QAction::triggered, this, [this] { RunWizard(QueryToTable); });
  connect(actTablesToTables, &QAction::triggered, this, [this] { RunWizard(TablesToTables); });
  connect(actTablesToTable, &QAction::triggered, this, [this] { RunWizard(TablesToTable); });
  const auto openSession = [this](QAction* AAction, const QString& AExt, const QString& AFilter,
                                  void (TMainForm::*AOpen)(const QString&)) {
    connect(AAction, &QAction::triggered, this, [this, AExt, AFilter, AOpen] {
      // Sessions are looked for where Save Session puts them.
      const QString folder = AExt == QLatin1String("sql") ? QString() : SessionFolder();
      const QString file = ChooseFile(AExt, AFilter, folder);
      if (!file.isEmpty()) (this->*AOpen)(file);
    });
  };
  openSession(actTableToTableSession, QStringLiteral("uld"), QStringLiteral("Import Table Session File (*.uld)|*.uld"),
              &TMainForm::OpenTableToTableSession);
  openSession(actQueryToTableSession, QStringLiteral("ulq"), QStringLiteral("Import Qeury Session File (*.ulq)|*.ulq"),
              &TMainForm::OpenQueryToTableSession);
  openSession(actTablesToTablesSession, QStringLiteral("ula"),
              QStringLiteral("Import All Tables Session File (*.ula)|*.ula"), &TMainForm::OpenTablesToTablesSession);
  openSession(actTablesToTableSession, QStringLiteral("uls"),
              QStringLiteral("Import Similar Tables Session File (*.uls)|*.uls"), &TMainForm::OpenTablesToTableSession);
  openSession(actOpenSourceSql, QStringLiteral("sql"), QStringLiteral("Sql File (*.sql)|*.sql"),
              &TMainForm::OpenSourceSqlFile);
  openSession(actOpenTargetSql, QStringLiteral("sql"), QStringLiteral("Sql File (*.sql)|*.sql"),
              &TMainForm::OpenTargetSqlFile);
  connect(actQuerySource, &QAction::triggered, this,
          [this] { FormManager->NewSourceQuery("Source " + SourceProviderName() + ":"); });
  connect(actQueryTarget, &QAction::triggered, this,
          [this] { FormManager->NewTargetQuery("Target " + TargetProviderName() + ":"); });
  connect(actCreateBatchFile, &QAction::triggered, this,
          [] { TConvertApp::ConvertApp()->BatchFileCreator->CreateBatchFile(); });
  connect(actSourceViewTableData, &QAction::triggered, this, &TMainForm::actSourceViewTableDataExecute);
  connect(actTargetViewTableData, &QAction::triggered, this, &TMainForm::actTargetViewTableDataExecute);
  connect(mnuDatabaseInformation, &QAction::triggered, this, &TMainForm::ShowDatabaseInformation);
  connect(mnuScheduledTasks, &QAction::triggered, this, [this] { FormManager->ShowTaskList(); });
  connect(mnuContent, &QAction::triggered, this, [] { OpenHelpTopic(QStringLiteral("index.html")); });
  connect(mnuShowLog, &QAction::triggered, this, [this] { FormManager->ShowLog(); });
  connect(mnuOpenExceptionFile, &QAction::triggered, this, &TMainForm::OpenExceptionFile);
  connect(mnuHomepage, &QAction::triggered, this, &TMainForm::OpenHomepage);
  connect(mnuSupportEmail, &QAction::triggered, this, &TMainForm::OpenSupportEmail);
  connect(mnuCheckUpdate, &QAction::triggered, this, [this] { DialogFactory->CheckUpdate(this); });
  connect(mnuAbout, &QAction::triggered, this, [this] { DialogFactory->ShowAbout(); });
  connect(btnTaskList, &QToolButton::clicked, this, [this] { DialogFactory->ShowStartTask(); });
}

void TMainForm::ShowSourceData(const QString& ASql) {
  const QString prefix = "Source " + SourceProviderName() + ":";
  FormManager->RunSourceSql(ASql, prefix);
}

void TMainForm::ShowTargetData(const QString& ASql) {
  const QString prefix = "Target " + TargetProviderName() + ":";
  FormManager->RunTargetSql(ASql, prefix);
}

void TMainForm::OpenTableToTableSession(const QString& AFileName) {
  RunWizard(TableToTable, AFileName);
}

void TMainForm::OpenQueryToTableSession(const QString& AFileName) {
  RunWizard(QueryToTable, AFileName);
}

void TMainForm::OpenTablesToTablesSession(const QString& AFileName) {
  RunWizard(TablesToTables, AFileName);
}

void TMainForm::OpenTablesToTableSession(const QString& AFileName) {
  RunWizard(TablesToTable, AFileName);
}

void TMainForm::OpenSourceSqlFile(const QString& AFileName) {
  FormManager->OpenSourceSqlFile(AFileName, "Source " + SourceProviderName() + ":");
}

void TMainForm::OpenTargetSqlFile(const QString& AFileName) {
  FormManager->OpenTargetSqlFile(AFileName, "Target " + TargetProviderName() + ":");
}

QList<QAction*> TMainForm::LoggedOnActions() const {
  return {actLogoff,
          actTableToTable,
          actQueryToTable,
          actTablesToTables,
          actTablesToTable,
          actTableToTableSession,
          actQueryToTableSession,
          actTablesToTablesSession,
          actTablesToTableSession,
          actQuerySource,
          actQueryTarget,
          actOpenSourceSql,
          actOpenTargetSql,
          actCreateBatchFile,
          actSourceViewTableData,
          actTargetViewTableData};
}

QList<QWidget*> TMainForm::LoggedOnControls() const {
  return {btnExport, btnSession, btnTaskList, btnQuery};
}

void TMainForm::EnableActions() {
  actLogon->setEnabled(false);
  for (QAction* item : LoggedOnActions()) item->setEnabled(true);
  for (QWidget* control : LoggedOnControls()) control->setEnabled(true);
  mnuOpenSession->setEnabled(true);
}

void TMainForm::DisableActions() {
  actLogon->setEnabled(true);
  for (QAction* item : LoggedOnActions()) item->setEnabled(false);
  for (QWidget* control : LoggedOnControls()) control->setEnabled(false);
  mnuOpenSession->setEnabled(false);
}

QString TMainForm::SourceProviderName() const {
  return SourceDBObjectFactory ? SourceDBObjectFactory->GetDBDictionary()->GetProviderName() : QString();
}

QString TMainForm::TargetProviderName() const {
  return TargetDBObjectFactory ? TargetDBObjectFactory->GetDBDictionary()->GetProviderName() : QString();
}

void TMainForm::showEvent(QShowEvent* AEvent) {
  QMainWindow::showEvent(AEvent);
  if (FShown) return;
  FShown = true;
  CenterOnScreen(this);
  // The logon opens over the window once it is on the screen.
  QTimer::singleShot(0, this, &TMainForm::FormShow);
}

void TMainForm::FormShow() {
  if (!SourceFacade->IsConnected() || !TargetFacade->IsConnected()) actLogon->trigger();
  if (SourceFacade->IsConnected() && TargetFacade->IsConnected()) DialogFactory->ShowStartTaskOnce();
  FFirstShowingDone = true;
}

void TMainForm::actLogonExecute() {
  if (!LogonForm->Execute()) return;
  EnableActions();
  SourceDictionary = SourceDBObjectFactory->GetDBDictionary();
  SourceObjectView->SetDBObjectFactory(SourceDBObjectFactory);
  pgDBs->setTabText(pgDBs->indexOf(tsSourceDB), SourceProviderName() + " (Source)");
  TargetDictionary = TargetDBObjectFactory->GetDBDictionary();
  TargetObjectView->SetDBObjectFactory(TargetDBObjectFactory);
  pgDBs->setTabText(pgDBs->indexOf(tsTargetDB), TargetProviderName() + " (Target)");
  setWindowTitle("Tandrel -- Source " + SourceProviderName() + ": " + SourceFacade->Description() + "  Target " +
                 TargetProviderName() + ": " + TargetFacade->Description());
}

void TMainForm::actLogoffExecute() {
  // The query windows close first: changes in a grid are posted (or
  // dropped, as the user says) while the connection is still there.
  if (!FormManager->CloseAll()) return;
  if (!SourceFacade->Logoff() || !TargetFacade->Logoff()) return;
  DisableActions();
  SourceObjectView->Clear();
  TargetObjectView->Clear();
  setWindowTitle(QStringLiteral("Tandrel -- Not Logged On"));
}

void TMainForm::closeEvent(QCloseEvent* AEvent) {
  if (!FormManager->CloseAll()) {
    AEvent->ignore();
    return;
  }
  QMainWindow::closeEvent(AEvent);
}

void TMainForm::RunWizard(const QString& AConvertType, const QString& ASessionFile) {
  if (!ASessionFile.isEmpty()) {
    const QString refusal = SessionFileRefusal(ASessionFile, AConvertType);
    if (!refusal.isEmpty()) {
      ShowMessageBox(refusal);
      return;
    }
  }
  // The pages read both sides at once: a connection lost meanwhile is tested
  // and opened again first (a failed reopen has been shown).
  for (TDBObjectFactory* side : {SourceDBObjectFactory, TargetDBObjectFactory})
    if (side && side->GetDBLogon() && !side->GetDBLogon()->CheckConnection()) return;
  std::unique_ptr<TConvertWizard> wizard = NewConvertWizard(AConvertType);
  if (ASessionFile.isEmpty()) wizard->Execute();
  else wizard->LoadSession(ASessionFile);
  // Tables the wizard made (New Table, a run) show in the tree at once.
  if (TargetObjectView->Attached()) TargetObjectView->Refresh();
  raise();
  activateWindow();
}

QString TMainForm::ChooseFile(const QString& ADefaultExt, const QString& AFilter, const QString& AFolder) {
  if (!AFolder.isEmpty()) dlgOpenForm->setDirectory(AFolder);
  dlgOpenForm->setDefaultSuffix(ADefaultExt);
  // "Title (*.ext)|*.ext": the part before the bar is the dialog's filter.
  dlgOpenForm->setNameFilter(AFilter.section('|', 0, 0));
  dlgOpenForm->selectFile(QString());
  if (dlgOpenForm->exec() != QDialog::Accepted) return QString();
  return dlgOpenForm->selectedFiles().value(0);
}

void TMainForm::actSourceViewTableDataExecute() {
  ViewTableData(*SourceObjectView, SourceDictionary, SourceProviderName(), true);
}

void TMainForm::actTargetViewTableDataExecute() {
  ViewTableData(*TargetObjectView, TargetDictionary, TargetProviderName(), false);
}

void TMainForm::ViewTableData(TDBObjectView& AView, TDBDictionary* ADictionary, const QString& AProvider,
                              bool ASource) {
  const QString object = AView.SelectedObject();
  if (object.isEmpty() || !ADictionary) {
    ShowMessageBox("Please select a " + AProvider + " table or view.");
    return;
  }
  const QString sql = ADictionary->GetSelectAllSql(AView.SchemaName(), object);
  if (ASource) ShowSourceData(sql);
  else ShowTargetData(sql);
}

void TMainForm::ShowDatabaseInformation() {
  TDBInfoDlg dialog(this);
  dialog.exec();
}

void TMainForm::OpenExceptionFile() {
  QDesktopServices::openUrl(QUrl::fromLocalFile(GetExceptionLogPath(QStringLiteral("Tandrel"))));
}

void TMainForm::OpenHomepage() {
  const QUrl home = MakerUrl(QStringLiteral("/"));
  if (!home.isValid()) {
    ShowMessageBox("The home page cannot be opened: " + WebOffReason());
    return;
  }
  QDesktopServices::openUrl(home);
}

void TMainForm::OpenSupportEmail() {
  const QString address = MakerSupportEmail();
  if (address.isEmpty()) {
    ShowMessageBox("No support address is known: " + WebOffReason());
    return;
  }
  QDesktopServices::openUrl(QUrl("mailto:" + address));
}
