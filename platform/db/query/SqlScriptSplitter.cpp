#include "platform/db/query/SqlScriptSplitter.h"

namespace {

class TSplitter {
 public:
  TSplitter(const QString& script, DbEngine::TScriptDialect dialect)
      : FText(script),
        FMysql(dialect != DbEngine::TScriptDialect::SQLite),
        FBackslashEscapes(dialect == DbEngine::TScriptDialect::MySQL) {}

  QStringList Run() {
    const qsizetype n = FText.size();
    while (FAt < n) {
      if (FMysql && AtStatementStart() && TakeDelimiterCommand()) continue;
      const QChar c = FText.at(FAt);
      if (c == '\'' || c == '"' || c == '`' || (c == '[' && !FMysql)) {
        SkipQuoted(c == '[' ? QChar(']') : c);
        FHasContent = true;
      } else if (IsLineComment()) {
        while (FAt < n && FText.at(FAt) != '\n') ++FAt;
      } else if (c == '/' && FAt + 1 < n && FText.at(FAt + 1) == '*') {
        const bool executable = FMysql && FAt + 2 < n && FText.at(FAt + 2) == '!';
        const qsizetype end = FText.indexOf(QLatin1String("*/"), FAt + 2);
        FAt = end < 0 ? n : end + 2;
        if (executable) FHasContent = true;
      } else if (FText.mid(FAt, FDelimiter.size()) == FDelimiter && !InsideTriggerBody()) {
        EndStatement(FAt);
        FAt += FDelimiter.size();
        FStart = FAt;
      } else {
        if (c.isLetterOrNumber() || c == '_') TakeWord();
        else ++FAt;
        if (!c.isSpace()) FHasContent = true;
      }
    }
    EndStatement(n);
    return FStatements;
  }

 private:
  bool IsLineComment() const {
    const QChar c = FText.at(FAt);
    if (c == '#' && FMysql) return true;
    if (c != '-' || FAt + 1 >= FText.size() || FText.at(FAt + 1) != '-') return false;
    // MySQL wants a blank after "--", so that "1--1" stays arithmetic.
    return !FMysql || FAt + 2 >= FText.size() || FText.at(FAt + 2).isSpace();
  }

  void SkipQuoted(QChar close) {
    const QChar open = FText.at(FAt);
    ++FAt;
    while (FAt < FText.size()) {
      const QChar c = FText.at(FAt);
      if (FBackslashEscapes && c == '\\' && open != '`') {
        FAt += 2;
        continue;
      }
      ++FAt;
      if (c == close) {
        if (close != ']' && FAt < FText.size() && FText.at(FAt) == close) {
          ++FAt;
          continue;
        }
        return;
      }
    }
  }

  void TakeWord() {
    const qsizetype start = FAt;
    while (FAt < FText.size() && (FText.at(FAt).isLetterOrNumber() || FText.at(FAt) == '_')) ++FAt;
    const QString word = FText.mid(start, FAt - start).toUpper();
    if (FWords.size() < 4) FWords.append(word);
    FLastWord = word;
  }

  // A SQLite trigger's body holds statements ended by ";"; only "END;"
  // ends the trigger.
  bool InsideTriggerBody() const {
    if (FMysql || FWords.value(0) != QLatin1String("CREATE")) return false;
    const bool trigger = FWords.value(1) == QLatin1String("TRIGGER") ||
                         ((FWords.value(1) == QLatin1String("TEMP") || FWords.value(1) == QLatin1String("TEMPORARY")) &&
                          FWords.value(2) == QLatin1String("TRIGGER"));
    return trigger && FLastWord != QLatin1String("END");
  }

  bool AtStatementStart() const { return !FHasContent && (FAt == 0 || FText.at(FAt - 1) == '\n' || FText.at(FAt - 1).isSpace()); }

  // "DELIMITER xx" on a line of its own sets the statement delimiter.
  bool TakeDelimiterCommand() {
    static const QLatin1String keyword("DELIMITER");
    if (FText.mid(FAt, keyword.size()).compare(keyword, Qt::CaseInsensitive) != 0) return false;
    const qsizetype after = FAt + keyword.size();
    if (after >= FText.size() || (FText.at(after) != ' ' && FText.at(after) != '\t')) return false;
    qsizetype lineEnd = FText.indexOf('\n', after);
    if (lineEnd < 0) lineEnd = FText.size();
    const QString delimiter = FText.mid(after, lineEnd - after).trimmed();
    if (delimiter.isEmpty()) return false;
    FDelimiter = delimiter;
    FAt = lineEnd;
    FStart = FAt;
    return true;
  }

  void EndStatement(qsizetype end) {
    if (FHasContent) {
      // A piece of control characters alone (a file ending in Ctrl-Z) or
      // of comments alone is no statement.
      const QString statement = WithoutLeadingComments(FText.mid(FStart, end - FStart));
      if (!statement.isEmpty()) FStatements.append(statement);
    }
    FHasContent = false;
    FWords.clear();
    FLastWord.clear();
  }

  QString WithoutLeadingComments(const QString& statement) const {
    qsizetype i = 0;
    const qsizetype n = statement.size();
    while (i < n) {
      const QChar c = statement.at(i);
      if (c.unicode() <= 0x20) {
        ++i;
      } else if ((c == '-' && i + 1 < n && statement.at(i + 1) == '-') || (c == '#' && FMysql)) {
        // Before a statement's first word "--" is a comment in MySQL too,
        // with or without a blank: no statement starts with a minus.
        while (i < n && statement.at(i) != '\n') ++i;
      } else if (c == '/' && i + 2 < n && statement.at(i + 1) == '*' && !(FMysql && statement.at(i + 2) == '!')) {
        const qsizetype end = statement.indexOf(QLatin1String("*/"), i + 2);
        i = end < 0 ? n : end + 2;
      } else {
        break;
      }
    }
    qsizetype last = n;
    while (last > i && statement.at(last - 1).unicode() <= 0x20) --last;
    return statement.mid(i, last - i);
  }

  const QString& FText;
  const bool FMysql;
  const bool FBackslashEscapes;  // MySQL outside NO_BACKSLASH_ESCAPES
  QString FDelimiter = QStringLiteral(";");
  qsizetype FAt = 0;
  qsizetype FStart = 0;
  bool FHasContent = false;
  QStringList FWords;  // the first words of the statement, upper-cased
  QString FLastWord;
  QStringList FStatements;
};

}  // namespace

QStringList SplitSqlScript(const QString& script, DbEngine::TScriptDialect dialect) {
  return TSplitter(script, dialect).Run();
}
