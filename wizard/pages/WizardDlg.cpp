#include "wizard/pages/WizardDlg.h"

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/StringList.h"
#include "foundation/UIUtil.h"

namespace {

const int StepListWidth = 137;
const int ButtonBarHeight = 45;
// The marked step stands out against the others.
const QColor MarkedStepBackground(0x3d, 0x6d, 0xa8);

}  // namespace

TWizardDlg::TWizardDlg(QWidget* AOwner, bool AOrdinaryButtons) : QDialog(AOwner) {
  setObjectName(QStringLiteral("WizardDlg"));
  setWindowTitle(QStringLiteral("Wizard Dlg"));
  resize(624, 442);

  wimg1 = new QListWidget(this);
  wimg1->setObjectName(QStringLiteral("wimg1"));
  wimg1->setAccessibleName(QStringLiteral("Steps"));
  wimg1->setFixedWidth(StepListWidth);
  wimg1->setFocusPolicy(Qt::NoFocus);
  wimg1->setSelectionMode(QAbstractItemView::NoSelection);
  // The list only shows where the user is; it is not a control.
  wimg1->setEnabled(false);
  wimg1->setStyleSheet(QStringLiteral("QListWidget { background: #1f3a5f; color: white; border: none; "
                                      "font-family: Tahoma; padding-top: 12px; }"
                                      "QListWidget::item { padding: 6px 4px; color: white; }"));
  StepImage = wimg1;

  pnlRight = new QWidget(this);
  pnlRight->setObjectName(QStringLiteral("pnlRight"));
  pnlWork = new QWidget(pnlRight);
  pnlWork->setObjectName(QStringLiteral("pnlWork"));
  auto* work = new QGridLayout(pnlWork);
  work->setContentsMargins(10, 10, 10, 4);
  pnlBottom = new QWidget(pnlRight);
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  pnlBottom->setFixedHeight(ButtonBarHeight);
  auto* bar = new QHBoxLayout(pnlBottom);
  bar->setContentsMargins(10, 6, 10, 6);
  bar->addStretch();

  auto* right = new QVBoxLayout(pnlRight);
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(0);
  right->addWidget(pnlWork, 1);
  right->addWidget(pnlBottom);
  auto* frame = new QHBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  frame->addWidget(wimg1);
  frame->addWidget(pnlRight, 1);

  if (AOrdinaryButtons) {
    btnBack = AddButton(QStringLiteral("btnBack"), QStringLiteral("Back"));
    btnNext = AddButton(QStringLiteral("btnNext"), QStringLiteral("Next"));
    btnCancel = AddButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"));
    btnNext->setDefault(true);
    connect(btnBack, &QPushButton::clicked, this, &TWizardDlg::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TWizardDlg::btnNextClick);
    connect(btnCancel, &QPushButton::clicked, this, &TWizardDlg::btnCancelClick);
  }
}

TWizardDlg::~TWizardDlg() = default;

QGridLayout* TWizardDlg::WorkLayout() const {
  return static_cast<QGridLayout*>(pnlWork->layout());
}

QPushButton* TWizardDlg::AddButton(const QString& AName, const QString& ACaption) {
  auto* button = new QPushButton(ACaption, pnlBottom);
  button->setObjectName(AName);
  pnlBottom->layout()->addWidget(button);
  return button;
}

void TWizardDlg::OrderTabs() {
  // A widget given a parent joins the end of the tab chain: the buttons,
  // made with the frame, join again after the page's controls.
  QLayout* bar = pnlBottom->layout();
  for (QPushButton* button : pnlBottom->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    const bool hidden = button->isHidden();
    bar->removeWidget(button);
    button->setParent(nullptr);
    button->setParent(pnlBottom);
    bar->addWidget(button);
    if (!hidden) button->show();
  }
}

void TWizardDlg::DoBack() {
  if (OnBack) OnBack(this);
}

void TWizardDlg::DoNext() {
  if (OnNext) OnNext(this);
}

void TWizardDlg::DoClose(TCloseAction& AAction) {
  if (OnClose) OnClose(this, AAction);
}

void TWizardDlg::FillSteps(const TStringList& ACaptions, int AIndex) {
  wimg1->clear();
  for (int i = 0; i < ACaptions.Count(); ++i) {
    auto* item = new QListWidgetItem(ACaptions.Names(i), wimg1);
    item->setToolTip(ACaptions.ValueFromIndex(i));
    if (i == AIndex) {
      QFont font = item->font();
      font.setBold(true);
      item->setFont(font);
      item->setBackground(MarkedStepBackground);
    }
  }
  if (AIndex >= 0 && AIndex < ACaptions.Count()) {
    wimg1->setCurrentRow(AIndex);
    setWindowTitle(ACaptions.Names(AIndex));
  }
}

void TWizardDlg::HideBack() {
  FindComponentOrRaise<QPushButton>(this, QStringLiteral("btnBack"))->hide();
}

void TWizardDlg::ShowPageMessage(const QString& AText) {
  if (ShowMessage) ShowMessage(AText);
  else QMessageBox::information(this, windowTitle(), AText);
}

void TWizardDlg::btnNextClick() {
  DoNext();
}

void TWizardDlg::btnBackClick() {
  DoBack();
}

void TWizardDlg::btnCancelClick() {
  close();
}

void TWizardDlg::reject() {
  close();
}

void TWizardDlg::closeEvent(QCloseEvent* AEvent) {
  TCloseAction action = TCloseAction::Hide;
  DoClose(action);
  if (action == TCloseAction::None) {
    AEvent->ignore();
    return;
  }
  AEvent->accept();
  // Ends a modal run of the page as well.
  done(QDialog::Rejected);
}
