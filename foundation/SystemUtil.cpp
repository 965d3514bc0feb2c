#include "foundation/SystemUtil.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "foundation/FileUtil.h"
#include "foundation/RegistryUtil.h"
#include "foundation/VersionUtil.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/FileVersion.h"
#include "platform/runtime/KnownFolders.h"
#include "platform/runtime/SystemInfo.h"

namespace {

QString ProgramRegistryKey() {
  return "Software\\Korvanta\\" + ExtractFileBaseName(FileVersion::ProgramPath());
}

QString ExistingFolder(const QString& path) {
  if (path.isEmpty()) return QString();
  QDir().mkpath(path);
  return QDir::cleanPath(path);
}

}  // namespace

QString GetOSVersionText() {
  return SystemInfo::OSDescription();
}

QString GetAppVersionText() {
  return GetFileVersionString(FileVersion::ProgramPath()) + " (" + GetProgramArch() + ")";
}

QString GetProgramArch() {
  return SystemInfo::ProgramArch();
}

QString GetAccessPath() {
  return ReadRegistryString(ProgramRegistryKey(), "AccessPath");
}

QString GetExcelPath() {
  return ReadRegistryString(ProgramRegistryKey(), "ExcelPath");
}

QString GetAccessVersion() {
  const QString path = GetAccessPath();
  return path.isEmpty() ? QString() : GetFileVersionText(path);
}

QString GetExcelVersion() {
  const QString path = GetExcelPath();
  return path.isEmpty() ? QString() : GetFileVersionText(path);
}

QString GetAccessArch() {
  return GetBinaryArch(GetAccessPath());
}

QString GetExcelArch() {
  return GetBinaryArch(GetExcelPath());
}

QString GetBinaryArch(const QString& fileName) {
  return !fileName.isEmpty() && SystemInfo::Is64BitExecutable(fileName) ? QStringLiteral("x64")
                                                                       : QStringLiteral("x86");
}

QString GetFileVersionText(const QString& fileName) {
  if (const auto numbers = FileVersion::Of(fileName))
    return QString::asprintf("v%d.%d.%d build %d", (*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]);
  // Only the program itself carries a version; say why for any other file.
  const int error = QFileInfo::exists(fileName) ? ENODATA : ENOENT;
  return QString::asprintf("GetFileVersionInfo failed: (%d) ", error) + QString::fromLocal8Bit(std::strerror(error));
}

QString GetAppDataDir() {
  return ExistingFolder(KnownFolders::AppData());
}

QString GetMyDocumentsDir() {
  return ExistingFolder(KnownFolders::Documents());
}

QString GetAppDataSubDir(const QString& name) {
  const QString folder = GetAppDataDir() + "/" + name;
  // One call that makes every missing level and takes a folder that is
  // there, also one another process made a moment ago, as success.
  if (!QDir().mkpath(folder)) throw Exception("Cannot create \"" + folder + "\"");
  return folder + "/";
}

QString GetExceptionLogPath(const QString& appName) {
  return GetAppDataSubDir(appName) + "exception.log";
}

QString GetConfigIniPath() {
  return KnownFolders::AppData() + "/Tandrel/config.ini";
}

bool IsPortListening(int port) {
  return SystemInfo::IsLocalPortInUse(port);
}

QString GetSystemLanguageName() {
  return SystemInfo::SystemLanguageName();
}

QChar GetDefaultDecimalSeparator() {
  return SystemInfo::DecimalSeparator();
}
