#pragma once
// Text files as the program writes them: UTF-8 (the system's ANSI code page
// here) with CR LF line ends. Failures raise Exception with the system's
// error code and text.

#include <QString>
#include <QStringList>

namespace TextFile {

// Appends text + CR LF; creates the file when missing, never its folder.
void AppendLine(const QString& fileName, const QString& text);
// Creates or truncates the file and writes text + CR LF.
void WriteLine(const QString& fileName, const QString& text);
// The file's lines: a byte-order mark selects UTF-8 or UTF-16 (either byte
// order), otherwise UTF-8; lines end at CR LF, LF or CR.
QStringList ReadLines(const QString& fileName);

}  // namespace TextFile
