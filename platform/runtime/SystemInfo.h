#pragma once
// What the operating system tells about itself, a file or a local port.

#include <QString>
#include <QtGlobal>

namespace SystemInfo {

// One line: the system's name and version, and the kernel.
QString OSDescription();
// The architecture the program was built for, as the crash report and the
// system information name it ("x64" for x86-64).
QString ProgramArch();
// True when the file is a 64-bit executable of the machine's kind.
bool Is64BitExecutable(const QString& fileName);
// The display name of the language of the system's default locale.
QString SystemLanguageName();
// The current user's decimal separator.
QChar DecimalSeparator();
// True when a bind to 127.0.0.1:port fails because the port is taken.
bool IsLocalPortInUse(int port);
// Milliseconds since the system started, as a 32-bit counter that wraps
// after about 49.7 days (the tick count that progress and timing texts use).
// Differences of two readings taken as quint32 stay right across one wrap.
quint32 TickCount();

}  // namespace SystemInfo
