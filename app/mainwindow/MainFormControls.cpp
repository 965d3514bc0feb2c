// The main window's widgets, actions, menus and toolbar; what they do is in
// MainForm.cpp.

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/mainwindow/MDIWindowMenu.h"
#include "app/mainwindow/MainForm.h"
#include "foundation/UIUtil.h"

void TMainForm::CreateControls() {
  setObjectName(QStringLiteral("MainForm"));
  const auto icon = [this](QStyle::StandardPixmap APixmap) { return style()->standardIcon(APixmap); };
  ilDBObject = {icon(QStyle::SP_DriveHDIcon), icon(QStyle::SP_DirIcon), icon(QStyle::SP_DirLinkIcon),
                icon(QStyle::SP_FileIcon), icon(QStyle::SP_FileLinkIcon)};

  auto* splitter = Named(new QSplitter(Qt::Horizontal, this), "splMain");
  pnlBg = Named(new QWidget(splitter), "pnlBg");
  pgDBs = Named(new QTabWidget(pnlBg), "pgDBs");
  tsSourceDB = CreateDBPage(QStringLiteral("tsSourceDB"), lblSourceSchema, cbbSourceSchema, tvSourceDB, pmSourceDBTree,
                            "pmSourceDBTree");
  tsTargetDB = CreateDBPage(QStringLiteral("tsTargetDB"), lblTargetSchema, cbbTargetSchema, tvTargetDB, pmTargetDBTree,
                            "pmTargetDBTree");
  cbbSourceSchema->setObjectName(QStringLiteral("cbbSourceSchema"));
  cbbTargetSchema->setObjectName(QStringLiteral("cbbTargetSchema"));
  tvSourceDB->setObjectName(QStringLiteral("tvSourceDB"));
  tvTargetDB->setObjectName(QStringLiteral("tvTargetDB"));
  pgDBs->addTab(tsSourceDB, QStringLiteral("Source DB"));
  pgDBs->addTab(tsTargetDB, QStringLiteral("Target DB"));
  auto* bgLayout = new QVBoxLayout(pnlBg);
  bgLayout->setContentsMargins(0, 0, 0, 0);
  bgLayout->addWidget(pgDBs);

  auto* right = Named(new QWidget(splitter), "pnlClient");
  pgcChild = Named(new QTabBar(right), "pgcChild");
  pgcChild->setExpanding(false);
  pgcChild->setDocumentMode(true);
  pgcChild->setElideMode(Qt::ElideRight);
  pgcChild->hide();
  mdiClient = Named(new QMdiArea(right), "mdiClient");
  mdiClient->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiClient->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  rightLayout->addWidget(pgcChild);
  rightLayout->addWidget(mdiClient, 1);
  splitter->addWidget(pnlBg);
  splitter->addWidget(right);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({260, 740});
  setCentralWidget(splitter);

  dlgOpenForm = Named(new QFileDialog(this), "dlgOpenForm");
  dlgOpenForm->setFileMode(QFileDialog::ExistingFile);
  dlgOpenForm->setAcceptMode(QFileDialog::AcceptOpen);
  dlgOpenForm->setOption(QFileDialog::DontUseNativeDialog);

  CreateActions();
  CreateMenus();
  CreateToolBar();
  resize(1024, 720);
}

QWidget* TMainForm::CreateDBPage(const QString& AName, QLabel*& ALabel, QComboBox*& ACombo, QTreeWidget*& ATree,
                                 QMenu*& APopup, const char* APopupName) {
  auto* page = new QWidget(pgDBs);
  page->setObjectName(AName);
  ALabel = new QLabel(QStringLiteral("Schema"), page);
  ACombo = new QComboBox(page);
  ACombo->setEnabled(false);
  ACombo->setAccessibleName(QStringLiteral("Schema"));
  ALabel->setBuddy(ACombo);
  ATree = new QTreeWidget(page);
  ATree->setHeaderHidden(true);
  ATree->setAccessibleName(AName == QLatin1String("tsSourceDB") ? QStringLiteral("Source DB")
                                                                 : QStringLiteral("Target DB"));
  APopup = Named(new QMenu(this), APopupName);
  auto* schemaRow = new QHBoxLayout;
  schemaRow->addWidget(ALabel);
  schemaRow->addWidget(ACombo, 1);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(schemaRow);
  layout->addWidget(ATree, 1);
  return page;
}

void TMainForm::CreateActions() {
  const auto action = [this](const QString& ACaption, const char* AName, const QString& AHint = QString()) {
    auto* item = Named(new QAction(ACaption, this), AName);
    const QString hint = AHint.isEmpty() ? QString(ACaption).remove('&') : AHint;
    item->setToolTip(hint);
    item->setStatusTip(hint);
    return item;
  };
  actLogon = action(QStringLiteral("Logon"), "actLogon");
  actLogoff = action(QStringLiteral("Logoff"), "actLogoff");
  actExit = action(QStringLiteral("Exit"), "actExit");
  actTableToTable = action(QStringLiteral("Table To Table"), "actTableToTable");
  actQueryToTable = action(QStringLiteral("Query To Table"), "actQueryToTable");
  actTablesToTables = action(QStringLiteral("Tables To Tables"), "actTablesToTables");
  actTablesToTable = action(QStringLiteral("Similar Tables To 1 Table"), "actTablesToTable");
  actTableToTableSession = action(QStringLiteral("Table To Table Session"), "actTableToTableSession");
  actQueryToTableSession = action(QStringLiteral("Query To Table Session"), "actQueryToTableSession");
  actTablesToTablesSession = action(QStringLiteral("Tables To Tables Session"), "actTablesToTablesSession");
  actTablesToTableSession = action(QStringLiteral("Similar Tables To 1 Table Session"), "actTablesToTableSession");
  actQuerySource = action(QStringLiteral("Source DB Sql Query"), "actQuerySource");
  actQueryTarget = action(QStringLiteral("Target DB Sql Query"), "actQueryTarget");
  actOpenSourceSql = action(QStringLiteral("Open Source Sql File"), "actOpenSourceSql");
  actOpenTargetSql = action(QStringLiteral("Open Target Sql File"), "actOpenTargetSql");
  actCreateBatchFile = action(QStringLiteral("Create Batch File"), "actCreateBatchFile");
  actSourceViewTableData = action(QStringLiteral("View Table Data"), "actSourceViewTableData");
  actTargetViewTableData = action(QStringLiteral("View Table Data"), "actTargetViewTableData");
  mnuDatabaseInformation = action(QStringLiteral("Database Information"), "mnuDatabaseInformation");
  mnuScheduledTasks = action(QStringLiteral("Scheduled Tasks"), "mnuScheduledTasks");
  mnuContent = action(QStringLiteral("Content"), "mnuContent");
  mnuShowLog = action(QStringLiteral("Show Log"), "mnuShowLog");
  mnuOpenExceptionFile = action(QStringLiteral("Open Exception File"), "mnuOpenExceptionFile");
  mnuHomepage = action(QStringLiteral("Homepage"), "mnuHomepage");
  mnuSupportEmail = action(QStringLiteral("Support Email"), "mnuSupportEmail");
  mnuCheckUpdate = action(QStringLiteral("Check Update"), "mnuCheckUpdate");
  mnuAbout = action(QStringLiteral("About"), "mnuAbout");
  mnuContent->setShortcut(QKeySequence::HelpContents);

  // The actions that need both sides logged on start disabled.
  for (QAction* item : LoggedOnActions()) item->setEnabled(false);
}

void TMainForm::CreateMenus() {
  File1 = Named(menuBar()->addMenu(QStringLiteral("&File")), "File1");
  File1->addActions({actTableToTable, actQueryToTable, actTablesToTables, actTablesToTable});
  File1->addSeparator();
  File1->addActions({actQuerySource, actQueryTarget, actOpenSourceSql, actOpenTargetSql});
  File1->addSeparator();
  mnuOpenSession = Named(File1->addMenu(QStringLiteral("Open Session")), "mnuOpenSession");
  mnuOpenSession->addActions(
      {actTableToTableSession, actQueryToTableSession, actTablesToTablesSession, actTablesToTableSession});
  mnuOpenSession->setEnabled(false);
  File1->addSeparator();
  File1->addAction(actExit);

  Database1 = Named(menuBar()->addMenu(QStringLiteral("&Database")), "Database1");
  Database1->addActions({actLogon, actLogoff, mnuDatabaseInformation});

  Tools1 = Named(menuBar()->addMenu(QStringLiteral("&Tools")), "Tools1");
  Tools1->addActions({actCreateBatchFile, mnuScheduledTasks});

  Window1 = Named(menuBar()->addMenu(QStringLiteral("&Window")), "Window1");
  WindowMenu = std::make_unique<TMDIWindowMenu>(Window1, mdiClient);

  Help1 = Named(menuBar()->addMenu(QStringLiteral("&Help")), "Help1");
  Help1->addAction(mnuContent);
  Help1->addSeparator();
  Help1->addActions({mnuShowLog, mnuOpenExceptionFile});
  Help1->addSeparator();
  Help1->addActions({mnuHomepage, mnuSupportEmail});
  Help1->addSeparator();
  Help1->addActions({mnuCheckUpdate, mnuAbout});

  for (QMenu* tree : {pmSourceDBTree, pmTargetDBTree})
    tree->addActions({actTableToTable, actQueryToTable, actTablesToTables, actTablesToTable});
}

void TMainForm::CreateToolBar() {
  tlbMain = Named(addToolBar(QStringLiteral("Main")), "tlbMain");
  tlbMain->setMovable(false);
  tlbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
  const auto button = [this](const char* AName, QStyle::StandardPixmap AImage, const QString& AHint) {
    auto* item = Named(new QToolButton(tlbMain), AName);
    item->setIcon(style()->standardIcon(AImage));
    item->setToolTip(AHint);
    item->setAccessibleName(AHint);
    item->setAutoRaise(true);
    tlbMain->addWidget(item);
    return item;
  };
  const auto dropDown = [this, &button](const char* AName, QStyle::StandardPixmap AImage, const QString& AHint,
                                        QMenu*& AMenu, const char* AMenuName, const QList<QAction*>& AActions) {
    QToolButton* item = button(AName, AImage, AHint);
    AMenu = Named(new QMenu(this), AMenuName);
    AMenu->addActions(AActions);
    item->setMenu(AMenu);
    // The face opens the menu as the arrow does.
    item->setPopupMode(QToolButton::InstantPopup);
    item->setEnabled(false);
    return item;
  };
  actLogon->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
  actLogoff->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  btnLogon = button("btnLogon", QStyle::SP_DriveNetIcon, actLogon->toolTip());
  btnLogon->setDefaultAction(actLogon);
  btnLogoff = button("btnLogoff", QStyle::SP_DialogCloseButton, actLogoff->toolTip());
  btnLogoff->setDefaultAction(actLogoff);
  tlbMain->addSeparator();
  btnExport = dropDown("btnExport", QStyle::SP_ArrowForward, QStringLiteral("Import"), pmExport, "pmExport",
                       {actTableToTable, actQueryToTable, actTablesToTables, actTablesToTable});
  btnQuery = dropDown("btnQuery", QStyle::SP_FileDialogContentsView, QStringLiteral("Sql Query"), pmQuery, "pmQuery",
                      {actQuerySource, actQueryTarget});
  btnSession = dropDown("btnSession", QStyle::SP_DialogOpenButton, QStringLiteral("Open Session File"), pmSession,
                        "pmSession",
                        {actTableToTableSession, actQueryToTableSession, actTablesToTablesSession,
                         actTablesToTableSession});
  btnTaskList = button("btnTaskList", QStyle::SP_FileDialogListView, QStringLiteral("Select Task"));
  btnTaskList->setEnabled(false);
}
