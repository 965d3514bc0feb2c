#include "platform/SqlEditor.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QSyntaxHighlighter>

namespace {

class TSqlHighlighter : public QSyntaxHighlighter {
 public:
  explicit TSqlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    FKeyword.setForeground(QColor(0, 0, 160));
    FKeyword.setFontWeight(QFont::Bold);
    FLiteral.setForeground(QColor(160, 0, 0));
    FNumber.setForeground(QColor(0, 128, 128));
    FComment.setForeground(QColor(0, 128, 0));
    FComment.setFontItalic(true);
  }

 protected:
  void highlightBlock(const QString& text) override {
    static const QRegularExpression keywords(
        "\\b(select|from|where|and|or|not|in|is|null|insert|into|values|update|set|delete|create|drop|alter|table|"
        "index|unique|primary|key|view|trigger|begin|end|as|on|join|left|right|inner|outer|group|by|order|having|"
        "limit|union|all|distinct|case|when|then|else|default|constraint|references|foreign|exists|like|between|"
        "with|replace|truncate|pragma|show|use|database|commit|rollback|transaction)\\b",
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numbers("\\b\\d+(\\.\\d+)?\\b");
    static const QRegularExpression literals("'([^']|'')*'?|\"([^\"]|\"\")*\"?|`([^`]|``)*`?|\\[[^\\]]*\\]?");
    static const QRegularExpression lineComment("(--|#).*$");
    for (const auto& [pattern, format] :
         {std::pair{&keywords, &FKeyword}, std::pair{&numbers, &FNumber}, std::pair{&literals, &FLiteral},
          std::pair{&lineComment, &FComment}}) {
      for (auto match = pattern->globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        setFormat(int(m.capturedStart()), int(m.capturedLength()), *format);
      }
    }
    // Block comments may run over several lines.
    setCurrentBlockState(0);
    qsizetype start = previousBlockState() == 1 ? 0 : text.indexOf(QLatin1String("/*"));
    while (start >= 0) {
      const qsizetype end = text.indexOf(QLatin1String("*/"), start + (previousBlockState() == 1 && start == 0 ? 0 : 2));
      qsizetype length;
      if (end < 0) {
        setCurrentBlockState(1);
        length = text.size() - start;
      } else {
        length = end - start + 2;
      }
      setFormat(int(start), int(length), FComment);
      start = end < 0 ? -1 : text.indexOf(QLatin1String("/*"), start + length);
    }
  }

 private:
  QTextCharFormat FKeyword, FLiteral, FNumber, FComment;
};

}  // namespace

TSqlEditor::TSqlEditor(QWidget* parent) : QPlainTextEdit(parent) {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  if (!QFontDatabase::families().contains(font.family())) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  setFont(font);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  new TSqlHighlighter(document());
}

QStringList TSqlEditor::Lines() const {
  return toPlainText().split('\n');
}

void TSqlEditor::SetLines(const QStringList& lines) {
  setPlainText(lines.join('\n'));
}
