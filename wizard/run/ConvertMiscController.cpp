#include "wizard/run/ConvertMiscController.h"

#include <QDate>
#include <cmath>

#include "foundation/FileUtil.h"
#include "foundation/RttiUtil.h"
#include "foundation/SystemUtil.h"
#include "transfer/options/ConvertMiscOptions.h"
#include "wizard/framework/PageMessageHost.h"
#include "wizard/run/ConvertMiscUIPackage.h"

void TConvertMiscController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TConvertMiscUIPackage>(APackage);
  ErrorsToAllowEdit = package->edtErrorsToAllow;
  LogFileEdit = package->edtLogFile;
  LogFileEdit->setReadOnly(true);
  QObject::connect(LogFileEdit, &QLineEdit::textChanged, LogFileEdit, [this] { LogFileChanged(); });
  LogFileEdit->setText(GetAppDataSubDir(QStringLiteral("Tandrel")) +
                       QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + ".log");
}

void TConvertMiscController::SetModel(TDataConvertModel* AModel) {
  TDataConvertController::SetModel(AModel);
  Options = &AsClass<TConvertMiscOptions>(*AModel);
}

void TConvertMiscController::SaveOptions() {
  Options->ErrorsToAllow = qint32(std::lround(ErrorsToAllowEdit->value()));
  Options->LogFile = LogFileEdit->text();
}

void TConvertMiscController::LoadOptions() {
  ErrorsToAllowEdit->setValue(Options->ErrorsToAllow);
  LogFileEdit->setText(Options->LogFile);
}

void TConvertMiscController::LogFileChanged() {
  const QString name = LogFileEdit->text();
  if (name.isEmpty()) return;
  const QString error = GetFileWriteError(name);
  if (error.isEmpty()) return;
  ShowPageMessage(LogFileEdit, "Can not create log file \"" + name + "\": " + error + ", please select another file.");
  LogFileEdit->clear();
}
