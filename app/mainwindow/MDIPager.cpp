#include "app/mainwindow/MDIPager.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QTabBar>

#include "app/mainwindow/TabRenameDlg.h"
#include "foundation/WebUtil.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

namespace {

QVariant ChildTag(const QMdiSubWindow* AChild) {
  return QVariant::fromValue(reinterpret_cast<quintptr>(AChild));
}

}  // namespace

void TMDIChildWindow::closeEvent(QCloseEvent* AEvent) {
  QMdiSubWindow::closeEvent(AEvent);
  if (AEvent->isAccepted()) emit Closed(this);
}

TMDIPager::TMDIPager(QWidget* AMainWindow, QMdiArea* AArea, QTabBar* AStrip)
    : FMainWindow(AMainWindow), FArea(AArea), FStrip(AStrip) {
  connect(FStrip, &QTabBar::currentChanged, this, &TMDIPager::StripChange);
  FStrip->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FStrip, &QWidget::customContextMenuRequested, this, &TMDIPager::StripContextPopup);
  connect(FArea, &QMdiArea::subWindowActivated, this, &TMDIPager::ChildActivated);
  PopupMenu = new QMenu(AMainWindow);
  PopupMenu->setObjectName(QStringLiteral("pmChild"));
  mnuClose = PopupMenu->addAction(QStringLiteral("Close"), this, &TMDIPager::CloseClick);
  mnuClose->setObjectName(QStringLiteral("mnuClose"));
  mnuRename = PopupMenu->addAction(QStringLiteral("Rename"), this, &TMDIPager::RenameClick);
  mnuRename->setObjectName(QStringLiteral("mnuRename"));
  RenameDlg = std::make_unique<TTabRenameDlg>(AMainWindow);
}

TMDIPager::~TMDIPager() = default;

QWidget* TMDIPager::AddForm(const std::function<QWidget*()>& ACreate, const QString& ACaption) {
  std::unique_ptr<QWidget> form;
  try {
    form.reset(ACreate());
    auto* child = new TMDIChildWindow;
    child->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowTitle(ACaption);
    child->setWidget(form.get());
    child->setWindowIcon(form->windowIcon().isNull() ? child->style()->standardIcon(QStyle::SP_FileIcon)
                                                     : form->windowIcon());
    QWidget* widget = form.release();
    FArea->addSubWindow(child);
    connect(child, &TMDIChildWindow::Closed, this, &TMDIPager::ChildClose);
    const int index = FStrip->addTab(ACaption);
    FStrip->setTabData(index, ChildTag(child));
    if (FStrip->isHidden()) FStrip->show();
    child->showMaximized();
    FStrip->setCurrentIndex(index);
    return widget;
  } catch (const Exception&) {
    QString address = MakerSupportEmail();
    if (address.isEmpty()) address = QStringLiteral("the maker's support");
    QMessageBox box(QMessageBox::Critical, QStringLiteral("System Error"),
                    "Form create error, please send mail to " + address + "!", QMessageBox::Ok, FMainWindow);
    box.exec();
    return nullptr;
  }
}

void TMDIPager::ActivateTab(int AIndex) {
  if (AIndex < 0 || AIndex >= FStrip->count()) return;
  FStrip->setCurrentIndex(AIndex);
  BringToFront(AIndex);
}

bool TMDIPager::CloseAll() {
  const QList<QMdiSubWindow*> children = FArea->subWindowList(QMdiArea::CreationOrder);
  for (auto it = children.crbegin(); it != children.crend(); ++it)
    if (!(*it)->close()) return false;
  return true;
}

TMDIChildWindow* TMDIPager::ChildOfTab(int AIndex) const {
  if (AIndex < 0 || AIndex >= FStrip->count()) return nullptr;
  const QVariant tag = FStrip->tabData(AIndex);
  for (QMdiSubWindow* child : FArea->subWindowList())
    if (ChildTag(child) == tag) return qobject_cast<TMDIChildWindow*>(child);
  return nullptr;
}

int TMDIPager::TabOfChild(const QMdiSubWindow* AChild) const {
  const QVariant tag = ChildTag(AChild);
  for (int i = 0; i < FStrip->count(); ++i)
    if (FStrip->tabData(i) == tag) return i;
  return -1;
}

void TMDIPager::StripChange(int AIndex) {
  BringToFront(AIndex);
}

void TMDIPager::StripContextPopup(const QPoint& APos) {
  PopupTabIndex = FStrip->tabAt(APos);
  if (PopupTabIndex >= 0) ActivateTab(PopupTabIndex);
  PopupMenu->popup(FStrip->mapToGlobal(APos));
}

void TMDIPager::CloseClick() {
  if (TMDIChildWindow* child = ChildOfTab(PopupTabIndex)) child->close();
}

void TMDIPager::RenameClick() {
  TMDIChildWindow* child = ChildOfTab(PopupTabIndex);
  if (!child) return;
  const QString current = FStrip->tabText(PopupTabIndex);
  RenameDlg->lblCurrentName->setText(current);
  RenameDlg->edtNewName->setText(current);
  RenameDlg->Confirmed = false;
  RenameDlg->exec();
  const QString name = RenameDlg->edtNewName->text();
  if (!RenameDlg->Confirmed || Trim(name).isEmpty()) return;
  // The child may have gone while the dialog was open.
  const int index = TabOfChild(child);
  if (index < 0) return;
  FStrip->setTabText(index, name);
  if (child->widget()) child->widget()->setWindowTitle(name);
  child->setWindowTitle(name);
}

void TMDIPager::ChildClose(TMDIChildWindow* AChild) {
  const int index = TabOfChild(AChild);
  if (index >= 0) {
    const QSignalBlocker quiet(FStrip);
    FStrip->removeTab(index);
  }
  if (FStrip->count() > 0) {
    const int next = index > 0 ? index - 1 : FStrip->count() - 1;
    ActivateTab(next);
  } else {
    FStrip->hide();
  }
}

void TMDIPager::ChildActivated(QMdiSubWindow* AChild) {
  if (!AChild) return;
  const int index = TabOfChild(AChild);
  if (index < 0 || index == FStrip->currentIndex()) return;
  const QSignalBlocker quiet(FStrip);
  FStrip->setCurrentIndex(index);
}

void TMDIPager::BringToFront(int AIndex) {
  TMDIChildWindow* child = ChildOfTab(AIndex);
  if (!child) return;
  FArea->setActiveSubWindow(child);
  child->raise();
}
