#include "transfer/read/BadFileName.h"

#include <QDir>

#include "foundation/SystemUtil.h"
#include "platform/runtime/SysUtils.h"

QString BadFileFolder() {
  const QString folder = GetMyDocumentsDir() + "/Tandrel";
  QDir().mkpath(folder);
  return folder;
}

QString SafeFileNamePart(const QString& AName) {
  QString name = AName;
  name.replace('/', '_');
  name.replace('\\', '_');
  name.replace(QLatin1String(".."), QLatin1String("__"));
  return name;
}

QString TableBadFileName(const QString& ATableName) {
  return BadFileFolder() + "/" + SafeFileNamePart(LowerCase(ATableName)) + "_bad.csv";
}
