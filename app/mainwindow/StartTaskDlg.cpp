#include "app/mainwindow/StartTaskDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs/AppSettings.h"
#include "app/dialogs/HyperLink.h"
#include "app/mainwindow/MainForm.h"
#include "foundation/UIUtil.h"
#include "platform/runtime/JvMruList.h"
#include "platform/widgets/ControlEvents.h"
#include "platform/widgets/FormColors.h"
#include "transfer/session/TaskSession.h"

namespace {

QFont BoldFont(QFont AFont) {
  AFont.setBold(true);
  return AFont;
}

// A link that is the whole click target of its row; only the group's
// heading is bold.
THyperLink* NewLink(QWidget* AParent, const QString& ACaption, const char* AName) {
  auto* link = Named(new THyperLink(AParent), AName);
  link->setText(ACaption);
  QFont font = link->font();
  font.setBold(false);
  font.setPointSize(10);
  link->setFont(font);
  return link;
}

// A menu caption shows "&" as itself.
QString MenuCaption(const QString& AText) {
  return QString(AText).replace('&', QStringLiteral("&&"));
}

}  // namespace

TStartTaskDlg::TStartTaskDlg(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("StartTaskDlg"));
  SetFormColor(this, CreamColor);
  const QIcon wizardIcon = style()->standardIcon(QStyle::SP_ArrowForward);
  const QIcon sessionIcon = style()->standardIcon(QStyle::SP_DialogOpenButton);

  auto* wizardGroup = Named(new QGroupBox(QStringLiteral("Wizard"), this), "grpWizard");
  wizardGroup->setFont(BoldFont(wizardGroup->font()));
  auto* sessionGroup = Named(new QGroupBox(QStringLiteral("Open Saved Session"), this), "grpSession");
  sessionGroup->setFont(BoldFont(sessionGroup->font()));
  auto* wizardGrid = new QGridLayout(wizardGroup);
  auto* sessionGrid = new QGridLayout(sessionGroup);

  lblWizardTable = NewLink(wizardGroup, QStringLiteral("Import From Table"), "lblWizardTable");
  lblWizardQuery = NewLink(wizardGroup, QStringLiteral("Import From Query"), "lblWizardQuery");
  lblWizardAllTables = NewLink(wizardGroup, QStringLiteral("Import All Tables"), "lblWizardAllTables");
  lblWizardSimilar = NewLink(wizardGroup, QStringLiteral("Import Similar Tables"), "lblWizardSimilar");
  lblSessionTable = NewLink(sessionGroup, QStringLiteral("Import From Table"), "lblSessionTable");
  lblSessionQuery = NewLink(sessionGroup, QStringLiteral("Import From Query"), "lblSessionQuery");
  lblSessionAll = NewLink(sessionGroup, QStringLiteral("Import All Tables"), "lblSessionAll");
  lblSessionSimilar = NewLink(sessionGroup, QStringLiteral("Import Similar Tables"), "lblSessionSimilar");
  btnTableSessions = Named(new QToolButton(sessionGroup), "btnTableSessions");
  btnQuerySessions = Named(new QToolButton(sessionGroup), "btnQuerySessions");
  btnAllSessions = Named(new QToolButton(sessionGroup), "btnAllSessions");
  btnSimilarSessions = Named(new QToolButton(sessionGroup), "btnSimilarSessions");
  pmTableSessions = Named(new QMenu(this), "pmTableSessions");
  pmQuerySessions = Named(new QMenu(this), "pmQuerySessions");
  pmAllSessions = Named(new QMenu(this), "pmAllSessions");
  pmSimilarSessions = Named(new QMenu(this), "pmSimilarSessions");
  mlTableSessions = std::make_unique<TJvMruList>();
  mlQuerySessions = std::make_unique<TJvMruList>();
  mlAllSessions = std::make_unique<TJvMruList>();
  mlSimilarSessions = std::make_unique<TJvMruList>();

  // Each wizard row: its image and link run the main window's wizard action.
  const struct {
    THyperLink* Link;
    QAction* TMainForm::*Action;
  } wizards[] = {{lblWizardTable, &TMainForm::actTableToTable},
                 {lblWizardQuery, &TMainForm::actQueryToTable},
                 {lblWizardAllTables, &TMainForm::actTablesToTables},
                 {lblWizardSimilar, &TMainForm::actTablesToTable}};
  int row = 0;
  for (const auto& wizard : wizards) {
    QToolButton* image = NewLinkImage(wizard.Link, wizardIcon, wizard.Action);
    wizardGrid->addWidget(image, row, 0);
    wizardGrid->addWidget(wizard.Link, row++, 1);
  }
  wizardGrid->setColumnStretch(1, 1);

  // Each session row: the link, the image and the arrow button's face run
  // the open-session action; the arrow drops the recent sessions down.
  const struct {
    THyperLink* Link;
    QToolButton* Button;
    QMenu* Menu;
    TJvMruList* List;
    const char* Key;
    QAction* TMainForm::*Action;
    void (TMainForm::*Open)(const QString&);
  } sessions[] = {
      {lblSessionTable, btnTableSessions, pmTableSessions, mlTableSessions.get(), "TableSessions",
       &TMainForm::actTableToTableSession, &TMainForm::OpenTableToTableSession},
      {lblSessionQuery, btnQuerySessions, pmQuerySessions, mlQuerySessions.get(), "QuerySessions",
       &TMainForm::actQueryToTableSession, &TMainForm::OpenQueryToTableSession},
      {lblSessionAll, btnAllSessions, pmAllSessions, mlAllSessions.get(), "AllSessions",
       &TMainForm::actTablesToTablesSession, &TMainForm::OpenTablesToTablesSession},
      {lblSessionSimilar, btnSimilarSessions, pmSimilarSessions, mlSimilarSessions.get(), "SimilarTablesSessions",
       &TMainForm::actTablesToTableSession, &TMainForm::OpenTablesToTableSession},
  };
  row = 0;
  for (const auto& session : sessions) {
    QToolButton* image = NewLinkImage(session.Link, sessionIcon, session.Action);
    session.Button->setText(QStringLiteral("..."));
    session.Button->setAccessibleName(session.Link->text() + " Sessions");
    session.Button->setPopupMode(QToolButton::MenuButtonPopup);
    session.Button->setMenu(session.Menu);
    connect(session.Button, &QToolButton::clicked, image, &QToolButton::click);

    session.List->SetSubKey(SessionMruKeyRoot + QString::fromLatin1(session.Key));
    session.List->Open();
    for (const QString& file : session.List->Strings()) {
      QAction* item = session.Menu->addAction(MenuCaption(file));
      item->setData(file);
      connect(item, &QAction::triggered, this, [this, open = session.Open, file] {
        RunAndClose([open, file] { (MainForm->*open)(file); });
      });
    }
    sessionGrid->addWidget(image, row, 0);
    sessionGrid->addWidget(session.Link, row, 1);
    sessionGrid->addWidget(session.Button, row++, 2);
  }
  sessionGrid->setColumnStretch(1, 1);

  chkNotShow = Named(new QCheckBox(QStringLiteral("Do not show on start"), this), "chkNotShow");
  btnClose = Named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  connect(chkNotShow, &QCheckBox::toggled, this, &TStartTaskDlg::chkNotShowClick);

  auto* groups = new QHBoxLayout;
  groups->addWidget(wizardGroup);
  groups->addWidget(sessionGroup);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(chkNotShow);
  bottom->addStretch();
  bottom->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addLayout(bottom);
  FormCreate();
}

TStartTaskDlg::~TStartTaskDlg() = default;

void TStartTaskDlg::FormCreate() {
  setWindowTitle(QStringLiteral("Start a task - Tandrel"));
  chkNotShow->setChecked(!TAppSettings::ShowLaunch);
}

QToolButton* TStartTaskDlg::NewLinkImage(THyperLink* ALink, const QIcon& AIcon, QAction* TMainForm::*AAction) {
  auto* image = new QToolButton(ALink->parentWidget());
  image->setObjectName(ALink->objectName() + "Image");
  image->setIcon(AIcon);
  image->setAutoRaise(true);
  image->setAccessibleName(ALink->text());
  const auto run = [this, AAction] { RunAndClose([AAction] { (MainForm->*AAction)->trigger(); }); };
  SetControlEvent(ALink, QStringLiteral("OnClick"), [run](QObject*) { run(); });
  connect(image, &QToolButton::clicked, this, run);
  return image;
}

void TStartTaskDlg::RunAndClose(const std::function<void()>& AAction) {
  if (MainForm) AAction();
  close();
}

void TStartTaskDlg::chkNotShowClick() {
  TAppSettings::ShowLaunch = !chkNotShow->isChecked();
  TAppSettings::Save();
}
