#include "transfer/base/DataConvertModel.h"

#include "platform/runtime/SysUtils.h"

QString TDataConvertModel::Description() const {
  return QStringLiteral("DataConvertModel class ") + ClassNameOf(typeid(*this));
}

std::unique_ptr<TMyIniFile> TDataConvertModel::NewIniReader(const QString& AFileName) {
  return std::make_unique<TMyIniFile>(ExpandFileName(AFileName));
}

std::unique_ptr<TIniFile> TDataConvertModel::NewIniWriter(const QString& AFileName) {
  return std::make_unique<TIniFile>(AFileName);
}
