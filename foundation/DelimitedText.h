#pragma once
// Name lists stored as one delimited value (the chosen tables of a set
// session, the per-table field maps): names joined by the delimiter, a name
// that holds a blank, the delimiter or the quote enclosed in quotes with its
// inner quotes doubled.

#include <QChar>
#include <QString>
#include <QStringList>

// An empty name is written as two quotes, so that it reads back as a name.
QString ToDelimitedText(const QStringList& ANames, QChar ADelimiter = QChar(','), QChar AQuote = QChar('"'));
// Names are separated by the delimiter and also by blanks (any character up
// to U+0020) outside quotes; a quoted name keeps its blanks and delimiters,
// a doubled quote inside it stands for one. Blanks around names are dropped;
// two delimiters in a row give an empty name, as does a delimiter that
// ends the text.
QStringList FromDelimitedText(const QString& AText, QChar ADelimiter = QChar(','), QChar AQuote = QChar('"'));
