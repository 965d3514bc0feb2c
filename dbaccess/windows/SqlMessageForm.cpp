#include "dbaccess/windows/SqlMessageForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/SqlEditor.h"

TSqlMessageForm::TSqlMessageForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Sql Message"));
  resize(560, 360);
  txtMessage = new QLabel(this);
  txtMessage->setObjectName(QStringLiteral("txtMessage"));
  txtMessage->setTextFormat(Qt::PlainText);  // a driver message may hold "<"
  txtMessage->setWordWrap(true);
  txtMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
  edtSql = new TSqlEditor(this);
  edtSql->setObjectName(QStringLiteral("edtSql"));
  edtSql->setReadOnly(true);
  edtSql->setAccessibleName(QStringLiteral("SQL"));
  btnClose = new QPushButton(QStringLiteral("Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnClose, &QPushButton::clicked, this, &TSqlMessageForm::btnCloseClick);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(txtMessage);
  layout->addWidget(edtSql, 1);
  layout->addLayout(buttons);
}

void TSqlMessageForm::SetSql(const QString& text) {
  edtSql->setPlainText(text);
}

void TSqlMessageForm::SetMessage(const QString& text, bool isError) {
  txtMessage->setText(text);
  QPalette palette = txtMessage->palette();
  palette.setColor(QPalette::WindowText, isError ? Qt::red : Qt::black);
  txtMessage->setPalette(palette);
}

void TSqlMessageForm::btnCloseClick() {
  close();
}
