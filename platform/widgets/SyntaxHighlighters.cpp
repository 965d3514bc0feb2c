#include "platform/widgets/SyntaxHighlighters.h"

#include <QFontDatabase>
#include <QList>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextDocument>

namespace {

QTextCharFormat Colour(const QColor& AColour, bool ABold = false, bool AItalic = false) {
  QTextCharFormat format;
  format.setForeground(AColour);
  if (ABold) format.setFontWeight(QFont::Bold);
  format.setFontItalic(AItalic);
  return format;
}

const QColor KeywordColour(0, 0, 160);
const QColor LiteralColour(160, 0, 0);
const QColor NumberColour(0, 128, 128);
const QColor CommentColour(0, 128, 0);

// Line rules, each a pattern and its format, applied in order (a later rule
// wins where two overlap), and one optional comment that may span lines.
class TRuleHighlighter : public QSyntaxHighlighter {
 public:
  struct TRule {
    QRegularExpression Pattern;
    QTextCharFormat Format;
  };

  TRuleHighlighter(QObject* AParent, QList<TRule> ARules, const QString& ABlockStart = QString(),
                   const QString& ABlockEnd = QString())
      : QSyntaxHighlighter(AParent),
        FRules(std::move(ARules)),
        FBlockStart(ABlockStart),
        FBlockEnd(ABlockEnd),
        FBlockFormat(Colour(CommentColour, false, true)) {
    // QSyntaxHighlighter(QObject*) attaches only to a document parent.
    if (auto* document = qobject_cast<QTextDocument*>(AParent)) setDocument(document);
  }

 protected:
  void highlightBlock(const QString& AText) override {
    for (const TRule& rule : FRules)
      for (auto match = rule.Pattern.globalMatch(AText); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        setFormat(int(m.capturedStart()), int(m.capturedLength()), rule.Format);
      }
    setCurrentBlockState(0);
    if (FBlockStart.isEmpty()) return;
    // A block comment may run over several lines.
    const bool continued = previousBlockState() == 1;
    qsizetype start = continued ? 0 : AText.indexOf(FBlockStart);
    bool atContinuation = continued;
    while (start >= 0) {
      const qsizetype end = AText.indexOf(FBlockEnd, atContinuation ? start : start + FBlockStart.size());
      qsizetype length;
      if (end < 0) {
        setCurrentBlockState(1);
        length = AText.size() - start;
      } else {
        length = end - start + FBlockEnd.size();
      }
      setFormat(int(start), int(length), FBlockFormat);
      start = end < 0 ? -1 : AText.indexOf(FBlockStart, start + length);
      atContinuation = false;
    }
  }

 private:
  QList<TRule> FRules;
  QString FBlockStart;
  QString FBlockEnd;
  QTextCharFormat FBlockFormat;
};

using TRule = TRuleHighlighter::TRule;

QRegularExpression Words(const QString& AWords,
                         QRegularExpression::PatternOptions AOptions = QRegularExpression::NoPatternOption) {
  return QRegularExpression("\\b(" + AWords + ")\\b", AOptions);
}

}  // namespace

QFont FixedPitchFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  if (!QFontDatabase::families().contains(font.family())) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  return font;
}

QSyntaxHighlighter* NewSqlHighlighter(QObject* AParent) {
  return new TRuleHighlighter(
      AParent,
      {{Words("select|from|where|and|or|not|in|is|null|insert|into|values|update|set|delete|create|drop|alter|table|"
              "index|unique|primary|key|view|trigger|begin|end|as|on|join|left|right|inner|outer|group|by|order|"
              "having|limit|union|all|distinct|case|when|then|else|default|constraint|references|foreign|exists|"
              "like|between|with|replace|truncate|pragma|show|use|database|commit|rollback|transaction",
              QRegularExpression::CaseInsensitiveOption),
        Colour(KeywordColour, true)},
       {QRegularExpression("\\b\\d+(\\.\\d+)?\\b"), Colour(NumberColour)},
       {QRegularExpression("'([^']|'')*'?|\"([^\"]|\"\")*\"?|`([^`]|``)*`?|\\[[^\\]]*\\]?"), Colour(LiteralColour)},
       {QRegularExpression("(--|#).*$"), Colour(CommentColour, false, true)}},
      QStringLiteral("/*"), QStringLiteral("*/"));
}

QSyntaxHighlighter* NewXmlHighlighter(QObject* AParent) {
  return new TRuleHighlighter(AParent,
                              {{QRegularExpression("</?[A-Za-z_][\\w.:-]*|/?>|<\\?[\\w-]*|\\?>"), Colour(KeywordColour, true)},
                               {QRegularExpression("\\b[A-Za-z_][\\w.:-]*(?==)"), Colour(NumberColour)},
                               {QRegularExpression("\"[^\"]*\"|'[^']*'"), Colour(LiteralColour)},
                               {QRegularExpression("&\\w+;|&#\\w+;"), Colour(NumberColour)}},
                              QStringLiteral("<!--"), QStringLiteral("-->"));
}

QSyntaxHighlighter* NewJavaScriptHighlighter(QObject* AParent) {
  return new TRuleHighlighter(
      AParent,
      {{Words("break|case|catch|class|const|continue|default|delete|do|else|export|false|finally|for|function|if|"
              "import|in|instanceof|let|new|null|return|switch|this|throw|true|try|typeof|var|void|while|with"),
        Colour(KeywordColour, true)},
       {QRegularExpression("\\b-?\\d+(\\.\\d+)?([eE][+-]?\\d+)?\\b"), Colour(NumberColour)},
       {QRegularExpression("\"(\\\\.|[^\"\\\\])*\"?|'(\\\\.|[^'\\\\])*'?"), Colour(LiteralColour)},
       {QRegularExpression("//.*$"), Colour(CommentColour, false, true)}},
      QStringLiteral("/*"), QStringLiteral("*/"));
}

QSyntaxHighlighter* NewIniHighlighter(QObject* AParent) {
  return new TRuleHighlighter(AParent, {{QRegularExpression("^\\s*\\[[^\\]]*\\]"), Colour(KeywordColour, true)},
                                        {QRegularExpression("^[^=;#\\[]+(?==)"), Colour(NumberColour)},
                                        {QRegularExpression("(?<==).*$"), Colour(LiteralColour)},
                                        {QRegularExpression("^\\s*[;#].*$"), Colour(CommentColour, false, true)}});
}

QSyntaxHighlighter* NewBatchHighlighter(QObject* AParent) {
  return new TRuleHighlighter(
      AParent,
      {{Words("call|cd|choice|cls|copy|del|do|echo|else|end|exit|fi|for|goto|if|in|mkdir|move|not|pause|rem|set|"
              "setlocal|shift|start|then|done|export|case|esac|while",
              QRegularExpression::CaseInsensitiveOption),
        Colour(KeywordColour, true)},
       {QRegularExpression("%[^%\\s]+%|%~?\\d|\\$\\{?\\w+\\}?"), Colour(NumberColour)},
       {QRegularExpression("\"[^\"]*\"?|'[^']*'?"), Colour(LiteralColour)},
       {QRegularExpression("^\\s*(rem\\b|::|#).*$", QRegularExpression::CaseInsensitiveOption),
        Colour(CommentColour, false, true)}});
}
