#include "dbaccess/settings/DBImportSettings.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/MyIniFile.h"
#include "foundation/SystemUtil.h"

namespace {

QString ReadDefaultFieldType() {
  const QString fileName = GetConfigIniPath();
  // Like the program's other application-data folders, the settings folder
  // is made when missing; one that cannot be made only means no setting.
  QDir().mkpath(QFileInfo(fileName).path());
  if (!QFileInfo::exists(fileName)) return QString("");
  return TMyIniFile(fileName).ReadString(DBImportSection, DefaultFieldTypeKey, QString(""));
}

}  // namespace

const QString& TDBImportSettings::DefaultFieldType() {
  static const QString value = ReadDefaultFieldType();
  return value;
}
