#pragma once
// Console commands run through /bin/sh -c.

#include <QString>

namespace Process {

// Runs the command in the folder dir (the current one when empty) with the
// program's own standard input, waits for it to end without a time limit and
// returns what it wrote to standard output and standard error, in the order
// written. "" when the command could not be started.
QString RunCapture(const QString& command, const QString& dir);

}  // namespace Process
