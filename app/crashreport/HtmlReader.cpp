#include "app/crashreport/HtmlReader.h"

#include <QSet>
#include <QTextBrowser>

#include "platform/runtime/SysUtils.h"

namespace {

// Within these, a page of the 1 MiB an answer may have lays out in well
// under a second.
constexpr int MaxElements = 4000;
constexpr int MaxDepth = 100;
constexpr int MaxTableDepth = 8;
constexpr qint64 MaxCellArea = 10000;
constexpr int MaxStyleRules = 500;
constexpr int MaxUnbrokenRun = 20000;

// Elements that hold no content, or that the next one of their kind closes
// without an end tag: they add no depth.
const QSet<QString> FlatElements = {"area", "base",  "br",     "col",   "embed", "hr", "img", "input",
                                    "link", "meta",  "param",  "source", "track", "wbr", "p", "li",
                                    "dt",   "dd",    "tr",     "td",     "th",    "option"};

bool IsNameChar(QChar AChar) {
  return (AChar >= 'a' && AChar <= 'z') || (AChar >= 'A' && AChar <= 'Z') || (AChar >= '0' && AChar <= '9');
}

// The number after AName= in a tag's text (quotes allowed), 1 without one.
qint64 SpanOf(QStringView ATag, QLatin1String AName) {
  const qsizetype at = ATag.indexOf(AName, 0, Qt::CaseInsensitive);
  if (at < 0) return 1;
  qsizetype i = at + AName.size();
  while (i < ATag.size() && (ATag[i] == '=' || ATag[i] == '"' || ATag[i] == '\'' || ATag[i].isSpace())) ++i;
  qint64 value = 0;
  for (; i < ATag.size() && ATag[i].isDigit() && value <= MaxCellArea; ++i) value = value * 10 + ATag[i].digitValue();
  return qMax<qint64>(value, 1);
}

// Where the tag that starts at AStart ends (its ">", or the text's end); a
// ">" in quotes does not end it.
qsizetype TagEnd(const QString& AHtml, qsizetype AStart) {
  QChar quote;
  qsizetype i = AStart;
  for (; i < AHtml.size() && (AHtml[i] != '>' || !quote.isNull()); ++i) {
    if (AHtml[i] != '"' && AHtml[i] != '\'') continue;
    if (quote.isNull()) quote = AHtml[i];
    else if (quote == AHtml[i]) quote = QChar();
  }
  return i;
}

// What the markup costs so far; false from Add once a limit is passed.
class TLayoutCost {
 public:
  bool AddChar(QChar AChar) {
    FRun = AChar.isSpace() ? 0 : FRun + 1;
    if (AChar == '{') ++FStyleRules;
    return FRun <= MaxUnbrokenRun && FStyleRules <= MaxStyleRules;
  }
  bool AddTag(const QString& AName, bool AClosing, QStringView ATag) {
    const bool flat = FlatElements.contains(AName) || ATag.endsWith('/');
    const bool table = AName == QLatin1String("table");
    if (AClosing) {
      if (!flat) FDepth = qMax(FDepth - 1, 0);
      if (table) FTableDepth = qMax(FTableDepth - 1, 0);
      return true;
    }
    if (!flat) ++FDepth;
    if (table) ++FTableDepth;
    if (AName == QLatin1String("td") || AName == QLatin1String("th"))
      FCellArea += SpanOf(ATag, QLatin1String("colspan")) * SpanOf(ATag, QLatin1String("rowspan"));
    return ++FElements <= MaxElements && FDepth <= MaxDepth && FTableDepth <= MaxTableDepth &&
           FCellArea <= MaxCellArea;
  }

 private:
  int FRun = 0, FStyleRules = 0, FElements = 0, FDepth = 0, FTableDepth = 0;
  qint64 FCellArea = 0;
};

}  // namespace

bool IsQuickToLayOut(const QString& AHtml) {
  TLayoutCost cost;
  qsizetype tagEnd = -1;  // inside a tag up to here
  for (qsizetype i = 0; i < AHtml.size(); ++i) {
    if (!cost.AddChar(AHtml[i])) return false;
    if (AHtml[i] != '<' || i <= tagEnd) continue;
    const bool closing = i + 1 < AHtml.size() && AHtml[i + 1] == '/';
    const qsizetype nameStart = i + (closing ? 2 : 1);
    qsizetype nameEnd = nameStart;
    while (nameEnd < AHtml.size() && IsNameChar(AHtml[nameEnd])) ++nameEnd;
    if (nameEnd == nameStart) continue;  // a "<" of the text
    tagEnd = TagEnd(AHtml, nameEnd);
    const QString name = AHtml.mid(nameStart, nameEnd - nameStart).toLower();
    if (!cost.AddTag(name, closing, QStringView(AHtml).mid(i, tagEnd - i))) return false;
  }
  return true;
}

void LoadHtml(QTextBrowser* ABrowser, const QString& AHtml) {
  if (!ABrowser) return;
  QString html = Trim(AHtml);
  if (!html.startsWith(QLatin1String("<html>"))) html.prepend(QLatin1String("<html>"));
  if (IsQuickToLayOut(html)) {
    ABrowser->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    ABrowser->setHtml(html);
    return;
  }
  // Breaking anywhere keeps the layout of even one long line linear.
  ABrowser->setWordWrapMode(QTextOption::WrapAnywhere);
  ABrowser->setPlainText(AnswerAsTextNote + "\n\n" + Trim(AHtml));
}
