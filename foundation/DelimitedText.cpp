#include "foundation/DelimitedText.h"

namespace {

bool IsBlank(QChar c) { return c.unicode() <= 0x20; }

bool NeedsQuotes(const QString& AName, QChar ADelimiter, QChar AQuote) {
  if (AName.isEmpty()) return true;
  for (QChar c : AName)
    if (IsBlank(c) || c == ADelimiter || c == AQuote) return true;
  return false;
}

}  // namespace

QString ToDelimitedText(const QStringList& ANames, QChar ADelimiter, QChar AQuote) {
  QStringList parts;
  parts.reserve(ANames.size());
  for (const QString& name : ANames) {
    if (!NeedsQuotes(name, ADelimiter, AQuote)) {
      parts.append(name);
      continue;
    }
    QString quoted = name;
    quoted.replace(AQuote, QString(2, AQuote));
    parts.append(AQuote + quoted + AQuote);
  }
  return parts.join(ADelimiter);
}

QStringList FromDelimitedText(const QString& AText, QChar ADelimiter, QChar AQuote) {
  QStringList names;
  const qsizetype size = AText.size();
  qsizetype at = 0;
  auto skipBlanks = [&] {
    while (at < size && IsBlank(AText.at(at))) ++at;
  };
  skipBlanks();
  while (at < size) {
    QString name;
    if (AText.at(at) == AQuote) {
      // A quoted name runs to the quote that is not doubled, or to the end.
      ++at;
      while (at < size) {
        if (AText.at(at) == AQuote) {
          if (at + 1 < size && AText.at(at + 1) == AQuote) {
            name += AQuote;
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        name += AText.at(at++);
      }
    } else {
      const qsizetype start = at;
      while (at < size && !IsBlank(AText.at(at)) && AText.at(at) != ADelimiter) ++at;
      name = AText.mid(start, at - start);
    }
    names.append(name);
    skipBlanks();
    if (at < size && AText.at(at) == ADelimiter) {
      if (at + 1 >= size) names.append(QString(""));
      ++at;
      skipBlanks();
    }
  }
  return names;
}
