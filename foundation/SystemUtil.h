#pragma once
// The system, the program and its folders.

#include <QString>

QString GetOSVersionText();
// The program's version + " (" + its architecture + ")".
QString GetAppVersionText();
// The architecture the program is built for ("x64").
QString GetProgramArch();
// Registry values "AccessPath" / "ExcelPath" under "Software\Korvanta\" +
// the executable's base name; normally "" (the read creates them empty).
QString GetAccessPath();
QString GetExcelPath();
QString GetAccessVersion();
QString GetExcelVersion();
QString GetAccessArch();
QString GetExcelArch();
// "x64" for a 64-bit executable of this machine, "x86" for anything else.
QString GetBinaryArch(const QString& fileName);
// "v%d.%d.%d build %d", or "GetFileVersionInfo failed: (%d) %s".
QString GetFileVersionText(const QString& fileName);
// The user's application-data folder (created when missing), no trailing "/".
QString GetAppDataDir();
QString GetMyDocumentsDir();
// GetAppDataDir + "/" + name + "/", created with every missing level; a
// folder that is already there is fine. Raises "Cannot create
// \"<folder>\"" when it neither is there nor can be made.
QString GetAppDataSubDir(const QString& name);
QString GetExceptionLogPath(const QString& appName);
// The program's own settings file, <application data>/Tandrel/config.ini
// (neither it nor its folder need exist).
QString GetConfigIniPath();
// True when something listens on the local port (a bind test on 127.0.0.1).
bool IsPortListening(int port);
QString GetSystemLanguageName();
QChar GetDefaultDecimalSeparator();
