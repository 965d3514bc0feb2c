#pragma once
// The main window of the GUI road ("Tandrel"): the trees of both databases
// on the left, the query windows as MDI children under their tab strip, and
// every action of the program in one list behind the menus, the toolbar
// and the tree popups: logon and logoff, the four wizards and their saved
// sessions, query windows and SQL files, batch files and scheduled tasks,
// the launcher and help. It starts logged off; the first showing runs the
// logon and then the launcher.

#include <QList>
#include <memory>

#include "app/dialogs/MainWindow.h"

class QAction;
class QComboBox;
class QFileDialog;
class QLabel;
class QMdiArea;
class QMenu;
class QTabBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TDBConvertFormManager;
class TDBDictionary;
class TDBFacade;
class TDBObjectFactory;
class TDBObjectView;
class TDialogFactory;
class TMDIWindowMenu;
class TQuenlatLogonForm;
class TWorkspace;

class TMainForm : public TMainWindow {
  Q_OBJECT

 public:
  // Works on the process's two sides (SourceDBObjectFactory and
  // TargetDBObjectFactory); publishes itself as MainForm and as the current
  // TMainWindow.
  explicit TMainForm(QWidget* AParent = nullptr);
  ~TMainForm() override;

  // A query window on the side that runs the statement at once.
  void ShowSourceData(const QString& ASql);
  void ShowTargetData(const QString& ASql);
  // The wizard of the session's kind, opened at its summary page; a file
  // that is missing or holds no such session is said so in a message box,
  // and no wizard opens.
  void OpenTableToTableSession(const QString& AFileName);
  void OpenQueryToTableSession(const QString& AFileName);
  void OpenTablesToTablesSession(const QString& AFileName);
  void OpenTablesToTableSession(const QString& AFileName);
  // A query window with the file loaded, not run.
  void OpenSourceSqlFile(const QString& AFileName);
  void OpenTargetSqlFile(const QString& AFileName);
  void EnableActions();
  void DisableActions();
  // "SQLite", "MySQL": the connections' provider names.
  QString SourceProviderName() const;
  QString TargetProviderName() const;

  std::unique_ptr<TQuenlatLogonForm> LogonForm;
  std::unique_ptr<TDialogFactory> DialogFactory;
  TDBObjectFactory* SourceDBObjectFactory = nullptr;
  TDBObjectFactory* TargetDBObjectFactory = nullptr;
  std::unique_ptr<TDBFacade> SourceFacade;
  std::unique_ptr<TDBFacade> TargetFacade;
  std::unique_ptr<TDBConvertFormManager> FormManager;
  std::unique_ptr<TWorkspace> Workspace;
  std::unique_ptr<TDBObjectView> SourceObjectView;
  std::unique_ptr<TDBObjectView> TargetObjectView;
  TDBDictionary* SourceDictionary = nullptr;
  TDBDictionary* TargetDictionary = nullptr;

  QAction* actLogon;
  QAction* actLogoff;
  QAction* actExit;
  QAction* actTableToTable;
  QAction* actQueryToTable;
  QAction* actTablesToTables;
  QAction* actTablesToTable;
  QAction* actTableToTableSession;
  QAction* actQueryToTableSession;
  QAction* actTablesToTablesSession;
  QAction* actTablesToTableSession;
  QAction* actQuerySource;
  QAction* actQueryTarget;
  QAction* actOpenSourceSql;
  QAction* actOpenTargetSql;
  QAction* actCreateBatchFile;
  QAction* actSourceViewTableData;
  QAction* actTargetViewTableData;
  QAction* mnuDatabaseInformation;
  QAction* mnuScheduledTasks;
  QAction* mnuContent;
  QAction* mnuShowLog;
  QAction* mnuOpenExceptionFile;
  QAction* mnuHomepage;
  QAction* mnuSupportEmail;
  QAction* mnuCheckUpdate;
  QAction* mnuAbout;

  QMenu* File1;
  QMenu* mnuOpenSession;
  QMenu* Database1;
  QMenu* Tools1;
  QMenu* Window1;
  QMenu* Help1;
  QToolBar* tlbMain;
  QToolButton* btnLogon;
  QToolButton* btnLogoff;
  QToolButton* btnExport;
  QToolButton* btnQuery;
  QToolButton* btnSession;
  QToolButton* btnTaskList;
  QMenu* pmExport;
  QMenu* pmQuery;
  QMenu* pmSession;
  QMenu* pmSourceDBTree;
  QMenu* pmTargetDBTree;
  QWidget* pnlBg;
  QTabWidget* pgDBs;
  QWidget* tsSourceDB;
  QWidget* tsTargetDB;
  QLabel* lblSourceSchema;
  QLabel* lblTargetSchema;
  QComboBox* cbbSourceSchema;
  QComboBox* cbbTargetSchema;
  QTreeWidget* tvSourceDB;
  QTreeWidget* tvTargetDB;
  QList<QIcon> ilDBObject;
  QTabBar* pgcChild;
  QMdiArea* mdiClient;
  std::unique_ptr<TMDIWindowMenu> WindowMenu;
  QFileDialog* dlgOpenForm;

 protected:
  void showEvent(QShowEvent* AEvent) override;
  // The query windows close first; one kept open keeps the program running.
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  // MainFormControls.cpp: the widgets, actions, menus and toolbar.
  void CreateControls();
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  QWidget* CreateDBPage(const QString& AName, QLabel*& ALabel, QComboBox*& ACombo, QTreeWidget*& ATree,
                        QMenu*& APopup, const char* APopupName);
  void ConnectActions();

  void FormShow();
  void actLogonExecute();
  void actLogoffExecute();
  // The wizard of the kind; with a session file, that session is loaded
  // (SessionFileRefusal's text in a box instead, when it cannot be).
  void RunWizard(const QString& AConvertType, const QString& ASessionFile = QString());
  // The open-file dialog with the extension and filter; empty when cancelled.
  // AFolder: where the dialog starts; empty for where it was last.
  QString ChooseFile(const QString& ADefaultExt, const QString& AFilter, const QString& AFolder);
  void actSourceViewTableDataExecute();
  void actTargetViewTableDataExecute();
  void ViewTableData(TDBObjectView& AView, TDBDictionary* ADictionary, const QString& AProvider, bool ASource);
  void ShowDatabaseInformation();
  void OpenExceptionFile();
  void OpenHomepage();
  void OpenSupportEmail();
  QList<QAction*> LoggedOnActions() const;
  QList<QWidget*> LoggedOnControls() const;

  bool FShown = false;
};

// The process's main window while it exists.
extern TMainForm* MainForm;
