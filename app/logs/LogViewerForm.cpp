#include "app/logs/LogViewerForm.h"

#include <QPlainTextEdit>

TLogViewerForm::TLogViewerForm(QWidget* AOwner) : TTextViewerForm(AOwner) {
  setObjectName(QStringLiteral("LogViewerForm"));
  setWindowTitle(QStringLiteral("Log"));
  memLog->setAccessibleName(QStringLiteral("Log"));
  memLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}
