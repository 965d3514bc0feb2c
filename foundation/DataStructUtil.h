#pragma once
// Numbered names and string-list helpers.

#include <QString>
#include <QStringList>

// A name of at most maxLen characters that carries a counter: the first
// maxLen - suffixWidth characters, "_", and the counter padded with zeros to
// suffixWidth - 1 digits. The counter is one more than the number after "_"
// in the characters beyond that head, else 1. Called again and again until a
// name is unique.
QString NextNumberedName(const QString& name, int maxLen, int suffixWidth);
// Each item replaced by DequoteText of it.
void DequoteStrings(QStringList& strings, QChar quote);
