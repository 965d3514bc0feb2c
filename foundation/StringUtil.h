#pragma once
// Routines on texts. Positions count characters from 1.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>

// Clears strings, trims the text, then adds each piece before a separator;
// the remainder is always added last (so "a|b|" gives "a", "b", "").
void SplitText(const QString& text, QChar separator, QStringList& strings);
QStringList SplitText(const QString& text, QChar separator);

// Dequoting: a text starting with quote gives its quoted content (a
// doubled quote stands for one) when that is not empty and more text
// follows, or when the text also ends with quote; else it stays.
QString DequotedStr(const QString& text, QChar quote);
// DequotedStr, then a lone leading or trailing quote removed; a result of
// exactly two quotes (" or ') becomes empty.
QString DequoteText(const QString& text, QChar quote);
// The text inside one pair of quotes that encloses the whole text, its
// doubled quotes single again; any other text (also "'7'abc") as it is.
QString EnclosedText(const QString& text, QChar quote);

// Non-overlapping occurrences, left to right; 0 for an empty sub.
int CountOccurrences(const QString& sub, const QString& text);
// Two upper-case hexadecimal digits per byte.
QString BytesToHex(const QByteArray& bytes);
// The text after / before the first occurrence of the marker; "" when missing.
QString TextAfter(const QString& text, const QString& marker);
QString TextBefore(const QString& text, const QString& marker);
QString TextBetween(const QString& text, const QString& left, const QString& right);
// True when text is one of words, letter case included.
bool IsOneOf(const QString& text, std::initializer_list<const char*> words);
QString PadLeft(const QString& text, int width, QChar fill);
// Each CR and each LF becomes one blank.
QString LineBreaksToSpaces(const QString& text);
QString RightChars(const QString& text, int count);
QString DropRightChars(const QString& text, int count);
