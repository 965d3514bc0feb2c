/*
 * Quotes texts so the shell takes them literally.
 */
#include "platform/runtime/Process.h"

namespace Process {

QString EscapeInDoubleQuotes(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar c : text) {
    if (c == '$' || c == '`' || c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

QString SingleQuoted(const QString& text) {
  QString quoted = text;
  // Closes the word, adds a double-quoted quote and reopens it: it's becomes 'it'"'"'s'.
  quoted.replace('\'', QStringLiteral("'\"'\"'"));
  return '\'' + quoted + '\'';
}

}  // namespace Process
