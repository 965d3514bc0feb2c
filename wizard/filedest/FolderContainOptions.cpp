#include "wizard/filedest/FolderContainOptions.h"

#include "foundation/FileUtil.h"
#include "foundation/RttiUtil.h"
#include "wizard/filedest/FileDestOptions.h"
#include "wizard/framework/ConvertPartFactory.h"

TFolderContainOptions::TFolderContainOptions(const QString& AFileType)
    : FileType(AFileType),
      DestFolderOptions(std::make_unique<TDestFolderOptions>()),
      ExportOptions(ConvertPartFactory()->NewFileExportOptions(AFileType)) {}

TFolderContainOptions::~TFolderContainOptions() = default;

void TFolderContainOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  DestFolderOptions->SaveToFile(AFileName, ASection);
  ExportOptions->SaveToFile(AFileName, ASection);
}

void TFolderContainOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  DestFolderOptions->LoadFromFile(AFileName, ASection);
  ExportOptions->LoadFromFile(AFileName, ASection);
}

bool TFolderContainOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TFolderContainOptions>(AOther);
  return DestFolderOptions->IsEqual(*other.DestFolderOptions) && ExportOptions->IsEqual(*other.ExportOptions);
}

void TFolderContainOptions::ApplyReferableItems(TDestOptions& ADestOptions, const QStringList& AItems) {
  auto* item = TRttiUtil::CastObject<TDestOptions, TFileDestOptions>(&ADestOptions);
  const QString name = SafeItemName(AItems.value(0)) + "." + ExportOptions->GetFileExt();
  item->DestFileOptions->DestFile = JoinFileToFolder(DestFolderOptions->DestFolder, name);
  item->DestFileOptions->Encoding = DestFolderOptions->Encoding;
  item->ExportOptions->AssignContainOptions(*ExportOptions, AItems.value(1));
}

QString TFolderContainOptions::GetContainerName() const {
  return DestFolderOptions->DestFolder;
}
