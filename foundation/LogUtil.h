#pragma once

#include <QString>

// Appends "[yyyy-mm-dd hh:mm:ss:zzz] " + text + CR LF to a file, creating the
// file (never its folder) when missing. One process-wide lock covers each
// whole line, so lines of two threads never interleave. A line that cannot be
// written is dropped: logging never fails the code that logs, and the first
// failure for each file is reported on standard error. An empty file name
// writes nothing.
void WriteLogLine(const QString& fileName, const QString& text);

// The time stamp of a log line for the current local time.
QString LogTimeStamp();
