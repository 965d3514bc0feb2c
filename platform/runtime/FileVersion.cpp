/*
 * Reports the compiled-in version, and grants it to a path only if that path resolves to the
 * running executable.
 */
#include "platform/runtime/FileVersion.h"

#include <QFileInfo>
#include <QStringList>

namespace FileVersion {

QString ProgramVersion() {
  return QStringLiteral(TANDREL_VERSION);
}

QString ProgramPath() {
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

std::optional<Numbers> Of(const QString& fileName) {
  const QString canonical = QFileInfo(fileName).canonicalFilePath();
  // A file that does not exist has an empty canonical path, which must not count as a match.
  if (canonical.isEmpty() || canonical != ProgramPath()) return std::nullopt;
  const QStringList parts = ProgramVersion().split('.');
  Numbers numbers{0, 0, 0, 0};
  // Missing parts stay 0: "2.5" gives {2, 5, 0, 0}.
  for (int i = 0; i < 4 && i < parts.size(); ++i) numbers[i] = parts[i].toInt();
  return numbers;
}

}  // namespace FileVersion
