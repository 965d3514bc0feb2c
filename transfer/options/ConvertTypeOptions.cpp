#include "transfer/options/ConvertTypeOptions.h"

#include "foundation/FileUtil.h"
#include "foundation/StringUtil.h"
#include "platform/runtime/SysUtils.h"

namespace {

const QString KeyConvertType = QStringLiteral("ConvertType");
const QString KeySourceType = QStringLiteral("SourceType");
const QString KeyDestType = QStringLiteral("DestType");
const QString KeySourceStoreType = QStringLiteral("SourceStoreType");
const QString KeyFileType = QStringLiteral("FileType");
const QString TypeSeparator = QStringLiteral("To");
const QString SetMarker = QStringLiteral("Set");

}  // namespace

void TConvertTypeOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  const auto ini = NewIniWriter(AFileName);
  ini->WriteString(ASection, KeyConvertType, ConvertType);
  ini->WriteString(ASection, KeySourceType, SourceType);
  ini->WriteString(ASection, KeyDestType, DestType);
  ini->WriteString(ASection, KeySourceStoreType, SourceStoreType);
}

void TConvertTypeOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  const auto ini = NewIniReader(AFileName);
  const QString empty = QStringLiteral("");
  ConvertType = ini->ReadString(ASection, KeyConvertType, empty);
  SourceType = ini->ReadString(ASection, KeySourceType, empty);
  DestType = ini->ReadString(ASection, KeyDestType, empty);
  SourceStoreType = ini->ReadString(ASection, KeySourceStoreType, empty);
}

bool TConvertTypeOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TConvertTypeOptions>(AOther);
  return ConvertType == other.ConvertType && SourceType == other.SourceType && DestType == other.DestType &&
         SourceStoreType == other.SourceStoreType;
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::FromConvertType(const QString& AConvertType) {
  auto options = std::make_unique<TConvertTypeOptions>();
  options->ConvertType = AConvertType;
  options->SourceType = TextBefore(AConvertType, TypeSeparator);
  options->DestType = TextAfter(AConvertType, TypeSeparator);
  return options;
}

QString TConvertTypeOptions::DetectSessionKind(const QString& AFileName) {
  const QString text = LowerCase(ReadTextFromFile(AFileName));
  for (const QString& section : {SessionSections::Load, SessionSections::Unload, SessionSections::Import,
                                 SessionSections::Export, SessionSections::Convert}) {
    if (text.contains("[" + LowerCase(section) + "]")) return section;
  }
  return QStringLiteral("");
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::FromSessionFile(const QString& AFileName) {
  const QString section = DetectSessionKind(AFileName);
  if (section.isEmpty()) return nullptr;
  auto options = std::make_unique<TConvertTypeOptions>();
  options->LoadFromFile(AFileName, section);
  if (options->SourceType.isEmpty() || options->DestType.isEmpty()) return nullptr;
  return options;
}

QString TConvertTypeOptions::ReadUnloadDestType(const QString& AFileName) {
  const TMyIniFile ini(ExpandFileName(AFileName));
  QString type = ini.ReadString(SessionSections::Unload, KeyDestType, QStringLiteral(""));
  if (type.isEmpty() || type == StoreTypes::SelectFile)
    type = ini.ReadString(SessionSections::Unload, KeyFileType, QStringLiteral(""));
  if (SameText(type, QStringLiteral("CSV"))) type = QStringLiteral("Txt");
  return type;
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::Clone(const TConvertTypeOptions& AOptions) {
  auto copy = std::make_unique<TConvertTypeOptions>();
  copy->ConvertType = AOptions.ConvertType;
  copy->SourceType = AOptions.SourceType;
  copy->DestType = AOptions.DestType;
  copy->SourceStoreType = AOptions.SourceStoreType;
  if (copy->SourceType.isEmpty()) copy->SourceType = TextBefore(copy->ConvertType, TypeSeparator);
  if (copy->DestType.isEmpty()) copy->DestType = TextAfter(copy->ConvertType, TypeSeparator);
  return copy;
}

bool TConvertTypeOptions::Is1To1() const {
  return !IsSetType(SourceType) && !IsSetType(DestType);
}

bool TConvertTypeOptions::IsNTo1() const {
  return IsSetType(SourceType) && !IsSetType(DestType);
}

bool TConvertTypeOptions::IsNToN() const {
  return IsSetType(SourceType) && IsSetType(DestType);
}

QString TConvertTypeOptions::ToText() const {
  return "ConvertType: " + ConvertType + ", SourceType: " + SourceType + ", DestType: " + DestType +
         ", SourceStoreType: " + SourceStoreType;
}

bool IsSetType(const QString& AType) {
  return AType.contains(SetMarker);
}

QString BaseStoreType(const QString& AType) {
  return TextBefore(AType, SetMarker);
}

QString NoItemChosenText(const QString& ASetType) {
  return "The session chooses no " + ItemsWord(ASetType) + " to convert: choose at least one.";
}

QString ItemsWord(const QString& AType) {
  if (AType == StoreTypes::TableSet) return QStringLiteral("tables");
  if (AType == StoreTypes::MongoCollectionSet) return QStringLiteral("collections");
  return QStringLiteral("files");
}
