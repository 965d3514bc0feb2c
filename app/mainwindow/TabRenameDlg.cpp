#include "app/mainwindow/TabRenameDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTabRenameDlg::TTabRenameDlg(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("TabRenameDlg"));
  setWindowTitle(QStringLiteral("Rename Tab Name"));
  lblCurrentName = new QLabel(this);
  lblCurrentName->setObjectName(QStringLiteral("lblCurrentName"));
  edtNewName = new QLineEdit(this);
  edtNewName->setObjectName(QStringLiteral("edtNewName"));
  edtNewName->setMinimumWidth(260);
  auto* form = new QFormLayout;
  auto* currentLabel = new QLabel(QStringLiteral("Current Tab name: "), this);
  currentLabel->setBuddy(lblCurrentName);
  auto* newLabel = new QLabel(QStringLiteral("New Tab name: "), this);
  newLabel->setBuddy(edtNewName);
  form->addRow(currentLabel, lblCurrentName);
  form->addRow(newLabel, edtNewName);
  auto* buttons = new QDialogButtonBox(this);
  btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  connect(btnOK, &QPushButton::clicked, this, [this] {
    Confirmed = true;
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    Confirmed = false;
    reject();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void TTabRenameDlg::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  edtNewName->setFocus();
  edtNewName->selectAll();
}
