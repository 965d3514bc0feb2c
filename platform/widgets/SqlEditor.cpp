#include "platform/widgets/SqlEditor.h"

#include "platform/widgets/SyntaxHighlighters.h"

TSqlEditor::TSqlEditor(QWidget* parent) : QPlainTextEdit(parent) {
  setFont(FixedPitchFont());
  setLineWrapMode(QPlainTextEdit::NoWrap);
  NewSqlHighlighter(document());
}

QStringList TSqlEditor::Lines() const {
  return toPlainText().split('\n');
}

void TSqlEditor::SetLines(const QStringList& lines) {
  setPlainText(lines.join('\n'));
}
