#include "platform/widgets/SqlEditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

#include "platform/widgets/SyntaxHighlighters.h"

namespace {

bool IsTabKey(const QKeyEvent* AEvent) {
  return AEvent->key() == Qt::Key_Tab || AEvent->key() == Qt::Key_Backtab;
}

bool IsBack(const QKeyEvent* AEvent) {
  return AEvent->key() == Qt::Key_Backtab || (AEvent->modifiers() & Qt::ShiftModifier);
}

// The blocks a selection touches; a selection ending at a line's start
// leaves that line out.
void SelectedBlocks(const QTextCursor& ACursor, int& AFirst, int& ALast) {
  QTextDocument* document = ACursor.document();
  AFirst = document->findBlock(ACursor.selectionStart()).blockNumber();
  const QTextBlock last = document->findBlock(ACursor.selectionEnd());
  ALast = last.blockNumber();
  if (ALast > AFirst && ACursor.selectionEnd() == last.position()) --ALast;
}

}  // namespace

TSqlEditor::TSqlEditor(QWidget* parent) : QPlainTextEdit(parent) {
  setFont(FixedPitchFont());
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(false);
  NewSqlHighlighter(document());
}

TSqlEditor::~TSqlEditor() {
  qApp->removeEventFilter(this);
}

QStringList TSqlEditor::Lines() const {
  return toPlainText().split('\n');
}

void TSqlEditor::SetLines(const QStringList& lines) {
  setPlainText(lines.join('\n'));
}

void TSqlEditor::keyPressEvent(QKeyEvent* event) {
  if (IsTabKey(event) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    if (isReadOnly()) {
      QWidget::focusNextPrevChild(!IsBack(event));
      return;
    }
    if (IsBack(event)) Unindent();
    else Indent();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TSqlEditor::focusInEvent(QFocusEvent* event) {
  // Installed last, the filter runs before every filter installed earlier.
  qApp->removeEventFilter(this);
  qApp->installEventFilter(this);
  QPlainTextEdit::focusInEvent(event);
}

void TSqlEditor::focusOutEvent(QFocusEvent* event) {
  qApp->removeEventFilter(this);
  QPlainTextEdit::focusOutEvent(event);
}

bool TSqlEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == this && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (IsTabKey(key) && (key->modifiers() & Qt::ControlModifier)) {
      QWidget::focusNextPrevChild(!IsBack(key));
      return true;
    }
  }
  return QPlainTextEdit::eventFilter(watched, event);
}

void TSqlEditor::Indent() {
  QTextCursor cursor = textCursor();
  int first = 0;
  int last = 0;
  SelectedBlocks(cursor, first, last);
  if (!cursor.hasSelection() || first == last) {
    // To the next indent stop, the selection replaced.
    cursor.removeSelectedText();
    const int column = cursor.positionInBlock();
    cursor.insertText(QString(IndentWidth - column % IndentWidth, ' '));
    setTextCursor(cursor);
    return;
  }
  cursor.beginEditBlock();
  for (int number = first; number <= last; ++number) {
    QTextCursor line(document()->findBlockByNumber(number));
    line.insertText(QString(IndentWidth, ' '));
  }
  cursor.endEditBlock();
  SelectLines(first, last);
}

void TSqlEditor::SelectLines(int AFirst, int ALast) {
  QTextCursor cursor(document()->findBlockByNumber(AFirst));
  const QTextBlock last = document()->findBlockByNumber(ALast);
  cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

void TSqlEditor::Unindent() {
  QTextCursor cursor = textCursor();
  int first = 0;
  int last = 0;
  SelectedBlocks(cursor, first, last);
  cursor.beginEditBlock();
  for (int number = first; number <= last; ++number) {
    const QTextBlock block = document()->findBlockByNumber(number);
    const QString text = block.text();
    int remove = 0;
    if (text.startsWith('\t')) remove = 1;
    else
      while (remove < IndentWidth && remove < text.size() && text[remove] == ' ') ++remove;
    if (remove == 0) continue;
    QTextCursor line(block);
    line.setPosition(block.position() + remove, QTextCursor::KeepAnchor);
    line.removeSelectedText();
  }
  cursor.endEditBlock();
  if (first != last) SelectLines(first, last);
}
