#pragma once
// Console commands run through /bin/sh -c, and texts quoted for that shell.

#include <QString>

namespace Process {

// Runs the command in the folder dir (the current one when empty) with the
// program's own standard input, waits for it to end without a time limit and
// returns what it wrote to standard output and standard error, in the order
// written. "" when the command could not be started.
QString RunCapture(const QString& command, const QString& dir);

// The inside of a double-quoted /bin/sh word: "$", "`", "\" and '"' get a
// backslash, so the shell reads the text back unchanged and expands nothing.
QString EscapeInDoubleQuotes(const QString& text);
// The text as one single-quoted /bin/sh word; a quote inside becomes '"'"',
// so the word holds no backslash at all.
QString SingleQuoted(const QString& text);

}  // namespace Process
