#include "foundation/FileUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/runtime/Exception.h"
#include "platform/runtime/TextFile.h"

QString GetFileWriteError(const QString& fileName) {
  const QByteArray path = QFile::encodeName(fileName);
  const bool existed = QFileInfo::exists(fileName);
  const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Exception::FromErrno("Cannot open file \"" + fileName + "\"", errno).Message();
  ::close(fd);
  if (!existed) ::unlink(path.constData());
  return QString();
}

QString ReadTextFromFile(const QString& fileName) {
  QString text;
  for (const QString& line : TextFile::ReadLines(fileName)) text += line + "\r\n";
  return text;
}

QString RemoveFileExtension(const QString& name) {
  const qsizetype dot = name.lastIndexOf('.');
  if (dot < 0 || dot < name.lastIndexOf('/')) return name;
  return name.left(dot);
}

QString ExtractFileBaseName(const QString& path) {
  return RemoveFileExtension(path.mid(path.lastIndexOf('/') + 1));
}

void CreateNestedDirs(const QString& path) {
  QString normalized = path;
  normalized.replace('\\', '/');
  if (!normalized.isEmpty()) QDir().mkpath(normalized);
}

QString HarmlessFileName(const QString& name) {
  QString harmless = name;
  for (QChar& c : harmless)
    if (c == '/' || c == '\\' || c.category() == QChar::Other_Control) c = '_';
  while (harmless.contains(QLatin1String(".."))) harmless.replace(QLatin1String(".."), QLatin1String("_"));
  return harmless.isEmpty() || harmless == QLatin1String(".") ? QStringLiteral("_") : harmless;
}

QString JoinFileToFolder(const QString& folder, const QString& name) {
  return QDir(folder).filePath(HarmlessFileName(name));
}
