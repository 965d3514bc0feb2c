#include "foundation/VersionUtil.h"

#include <QStringList>

#include "platform/runtime/FileVersion.h"

QString GetFileVersionString(const QString& fileName) {
  const auto numbers = FileVersion::Of(fileName);
  if (!numbers) return QStringLiteral("x.x.x.x");
  return QString("%1.%2.%3.%4").arg((*numbers)[0]).arg((*numbers)[1]).arg((*numbers)[2]).arg((*numbers)[3]);
}

TVersionParts SplitVersion(const QString& version) {
  QStringList parts = version.split('.');
  while (parts.size() > 4) parts[3] += "." + parts.takeAt(4);  // the build is all after the third point
  while (parts.size() < 4) parts.append(QString());
  for (QString& part : parts)
    if (part.isEmpty()) part = QStringLiteral("x");
  return TVersionParts{parts[0], parts[1], parts[2], parts[3]};
}

QString GetVersionMajorMinor(const QString& fileName) {
  const TVersionParts parts = SplitVersion(GetFileVersionString(fileName));
  return parts.Major + "." + parts.Minor;
}
