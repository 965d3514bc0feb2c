#include "wizard/pages/OpenQueryDlg.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "platform/widgets/SqlEditor.h"
#include "wizard/framework/PageControls.h"

using namespace PageControls;

namespace {

// The editor's pop-up menu: Cut, Copy, Paste and Select All with their keys.
void AddEditMenu(TSqlEditor* AEditor) {
  auto* menu = new QMenu(AEditor);
  menu->setObjectName(QStringLiteral("pmSql"));
  const struct {
    const char* Caption;
    QKeySequence::StandardKey Key;
    void (QPlainTextEdit::*Slot)();
  } items[] = {
      {"Cut", QKeySequence::Cut, &QPlainTextEdit::cut},
      {"Copy", QKeySequence::Copy, &QPlainTextEdit::copy},
      {"Paste", QKeySequence::Paste, &QPlainTextEdit::paste},
      {"Select All", QKeySequence::SelectAll, &QPlainTextEdit::selectAll},
  };
  for (const auto& item : items) {
    QAction* action = menu->addAction(QString::fromLatin1(item.Caption));
    action->setShortcut(item.Key);
    action->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(action, &QAction::triggered, AEditor, item.Slot);
  }
  AEditor->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(AEditor, &QWidget::customContextMenuRequested, menu,
                   [AEditor, menu](const QPoint& APos) { menu->popup(AEditor->mapToGlobal(APos)); });
}

}  // namespace

TOpenQueryDlg::TOpenQueryDlg(QWidget* AOwner) : TWizardDlg(AOwner) {
  setObjectName(QStringLiteral("OpenQueryDlg"));
  edtSql = new TSqlEditor(pnlWork);
  edtSql->setObjectName(QStringLiteral("edtSql"));
  edtSql->setLineWrapMode(QPlainTextEdit::NoWrap);
  AddEditMenu(edtSql);
  lblQuery = NewLabel(pnlWork, QStringLiteral("lblQuery"), QStringLiteral("Query"), edtSql);
  tbWrap = new QToolButton(pnlWork);
  tbWrap->setObjectName(QStringLiteral("tbWrap"));
  tbWrap->setText(QStringLiteral("Word Wrap"));
  tbWrap->setCheckable(true);
  connect(tbWrap, &QToolButton::clicked, this, &TOpenQueryDlg::tbWrapClick);
  btnGetFields = new QPushButton(QStringLiteral("Show Data"), pnlWork);
  btnGetFields->setObjectName(QStringLiteral("btnGetFields"));
  grdData = NewDataGrid(pnlWork, QStringLiteral("grdData"), QStringLiteral("Sample Data"));
  Label1 = NewLabel(pnlWork, QStringLiteral("Label1"), QStringLiteral("Max show 10 records in this grid"));

  auto* top = new QHBoxLayout;
  top->addWidget(lblQuery);
  top->addStretch();
  top->addWidget(tbWrap);
  auto* data = new QHBoxLayout;
  data->addWidget(Label1);
  data->addStretch();
  data->addWidget(btnGetFields);
  QGridLayout* work = WorkLayout();
  work->addLayout(top, 0, 0);
  work->addWidget(edtSql, 1, 0);
  work->addLayout(data, 2, 0);
  work->addWidget(grdData, 3, 0);
  work->setRowStretch(1, 1);
  work->setRowStretch(3, 1);
  OrderTabs();
}

void TOpenQueryDlg::tbWrapClick() {
  edtSql->setLineWrapMode(tbWrap->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}
