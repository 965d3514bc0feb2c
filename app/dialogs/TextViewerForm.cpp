#include "app/dialogs/TextViewerForm.h"

#include <QFontDatabase>
#include <QVBoxLayout>

TTextViewerForm::TTextViewerForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TextViewerForm");
  setWindowTitle("Text");
  resize(640, 420);
  memLog = new QPlainTextEdit(this);
  memLog->setObjectName("memLog");
  memLog->setAccessibleName("Text");
  memLog->setReadOnly(true);
  memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  memLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(memLog);
}

void TTextViewerForm::ShowText(const QString& AText) {
  memLog->setPlainText(AText);
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  exec();
}
