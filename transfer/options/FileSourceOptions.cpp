#include "transfer/options/FileSourceOptions.h"

#include <QFileInfo>

#include "foundation/FileDownloader.h"
#include "foundation/FileUtil.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/MockProgressMonitor.h"
#include "foundation/RttiUtil.h"
#include "foundation/RunContext.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/read/FileReader.h"
#include "transfer/write/TableStruct.h"

namespace {

const QString SourceFileKey = QStringLiteral("SourceFile");
const QString DataFileKey = QStringLiteral("DataFile");
const QString SourceUrlKey = QStringLiteral("SourceUrl");
const QString UrlParam = QStringLiteral("url");
const QString DataFileParam = QStringLiteral("datafile");

}  // namespace

void TFileSourceOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  TSourceOptions::SaveToFile(AFileName, ASection);
  auto ini = NewIniWriter(AFileName);
  ini->WriteString(ASection, SourceFileKey, SourceFile);
  ini->WriteString(ASection, SourceUrlKey, SourceUrl);
}

void TFileSourceOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  TSourceOptions::LoadFromFile(AFileName, ASection);
  auto ini = NewIniReader(AFileName);
  SetFile(ini->ReadString(ASection, SourceFileKey, QString()));
  if (SourceFile.isEmpty()) SetFile(ini->ReadString(ASection, DataFileKey, QString()));
  SourceUrl = ini->ReadString(ASection, SourceUrlKey, QString());
  // A scheduled run fetches the current file each time; the wizard keeps a
  // file it already has.
  if (!SourceUrl.isEmpty() && (!RunContext::IsGUI() || !QFileInfo::exists(SourceFile))) DownloadSourceFile();
}

bool TFileSourceOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TFileSourceOptions>(AOther);
  if (SetType == QLatin1String("SetType1To1")) {
    if (SourceUrl.isEmpty() ? SourceFile != other.SourceFile : SourceUrl != other.SourceUrl) return false;
  }
  return TSourceOptions::IsEqual(AOther);
}

void TFileSourceOptions::RefreshTableStruct() {
  SelectAllColumns();
  TableStruct()->SetFieldNames(SelectedColumnNames);
  TableStruct()->ReadSourceSampleForFieldTypes(SampleRows);
}

QString TFileSourceOptions::SourceDesc() const {
  return SourceUrl.isEmpty() ? SourceFile : SourceUrl;
}

QString TFileSourceOptions::ItemName() const {
  return SourceFile.mid(SourceFile.lastIndexOf('/') + 1);
}

void TFileSourceOptions::SetItemName(const QString& AName) {
  SetFile(AName);
}

void TFileSourceOptions::SetFile(const QString& AName) {
  SourceFile = AName;
  ItemTitle = DestItemName = ExtractFileBaseName(AName);
}

void TFileSourceOptions::SetParamValue(const QString& AName, const QString& AValue) {
  if (SameText(AName, UrlParam)) SourceUrl = AValue;
}

QString TFileSourceOptions::GetParamValue(const QString& AName) const {
  if (SameText(AName, UrlParam)) return SourceUrl;
  if (SameText(AName, DataFileParam)) return SourceFile;
  return QString();
}

void TFileSourceOptions::ConfigDataReader() {
  TFileReader* reader = TRttiUtil::CastObject<TDataReader, TFileReader>(SourceDataReader());
  if (reader == nullptr) throw Exception("TFileSourceOptions.ConfigDataReader: the source has no data reader.");
  reader->AddFileNameColumn = AddFileNameColumn;
  reader->FileNameWithoutExt = FileNameWithoutExt;
}

void TFileSourceOptions::DownloadSourceFile() {
  TLogger& log = TLog::GetLogger(QStringLiteral("cmdline"));
  log.Info(QStringLiteral("Start download"));
  log.Info("From " + SourceUrl);
  log.Info("To " + SourceFile);
  QString failure;
  try {
    TMockProgressMonitor monitor;
    TFileDownloader downloader;
    downloader.SetProgressMonitor(&monitor);
    downloader.Download(SourceUrl, SourceFile);
    // Ended before the file came whole (the application quit on the way).
    if (downloader.Stopped()) failure = QStringLiteral("Download Stopped.");
  } catch (const std::exception& e) {
    failure = MessageOf(e);
  }
  log.Info(QStringLiteral("End download"));
  if (!failure.isEmpty()) throw Exception("Download exception: " + failure);
}
