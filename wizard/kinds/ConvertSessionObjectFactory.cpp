#include "wizard/kinds/ConvertSessionObjectFactory.h"

#include <QWidget>

#include "foundation/RttiUtil.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/options/DestOptions.h"
#include "transfer/options/DestSetOptions.h"
#include "transfer/options/ItemMapOptions.h"
#include "transfer/options/SourceOptions.h"
#include "transfer/options/SourceSetOptions.h"
#include "transfer/run/ConvertSessionExecutor.h"
#include "transfer/run/LogConvertOutputer.h"
#include "transfer/session/ConvertSession.h"
#include "wizard/dest/1ItemDestSetController.h"
#include "wizard/dest/1ItemDestSetOptions.h"
#include "wizard/dest/DestController.h"
#include "wizard/dest/DestSetContainController.h"
#include "wizard/dest/DestSetContainOptions.h"
#include "wizard/dest/DestSetController.h"
#include "wizard/dest/NItemDestSetController.h"
#include "wizard/dest/NItemDestSetOptions.h"
#include "wizard/dest/NItemDestSetUIPackage.h"
#include "wizard/fieldmap/FieldMapUIPackage.h"
#include "wizard/fieldmap/NullFieldMapController.h"
#include "wizard/filedest/FileDestController.h"
#include "wizard/filedest/FileDestOptions.h"
#include "wizard/filedest/FileDestUIPackage.h"
#include "wizard/filedest/FileExportController.h"
#include "wizard/filedest/FileExportOptions.h"
#include "wizard/filedest/FolderContainController.h"
#include "wizard/filedest/FolderContainOptions.h"
#include "wizard/filedest/FolderContainUIPackage.h"
#include "wizard/framework/DataConvertController.h"
#include "wizard/framework/PartUIPackage.h"
#include "wizard/itemmap/1To1ItemMapOptions.h"
#include "wizard/itemmap/ItemMapDestColumnController.h"
#include "wizard/itemmap/ItemMapDestColumnOptions.h"
#include "wizard/itemmap/ItemMapFiledsConfigColumnController.h"
#include "wizard/itemmap/ItemMapSourceColumnController.h"
#include "wizard/itemmap/ItemMapSourceColumnOptions.h"
#include "wizard/itemmap/ItemMapUIPackage.h"
#include "wizard/itemmap/NTo1ItemMapOptions.h"
#include "wizard/itemmap/NToNItemMapController.h"
#include "wizard/itemmap/NToNItemMapOptions.h"
#include "wizard/itemmap/NullItemMapController.h"
#include "wizard/itemmap/NullItemMapUIPackage.h"
#include "wizard/keys/SetSessionKeys.h"
#include "wizard/pages/OutputAllDlg.h"
#include "wizard/pages/OutputDlg.h"
#include "wizard/pages/PreviewSummaryDlg.h"
#include "wizard/pages/SimpleSummaryDlg.h"
#include "wizard/run/ConvertExecuteUIPackage.h"
#include "wizard/run/ConvertSessionExecuteController.h"
#include "wizard/run/GridPreviewController.h"
#include "wizard/run/GridPreviewUIPackage.h"
#include "wizard/run/NItemConvertExecuteUIPackage.h"
#include "wizard/run/NItemConvertSessionExecuteController.h"
#include "wizard/run/NullPreviewController.h"
#include "wizard/run/PreviewController.h"
#include "wizard/session/BatchConvertUIPackage.h"
#include "wizard/session/ConvertSessionViewConfiguration.h"
#include "wizard/session/ConvertUIPackage.h"
#include "wizard/source/1ItemSourceSetController.h"
#include "wizard/source/1ItemSourceSetOptions.h"
#include "wizard/source/NItemSourceSetController.h"
#include "wizard/source/NItemSourceSetOptions.h"
#include "wizard/source/NItemSourceSetUIPackage.h"
#include "wizard/source/ShowDataSourceController.h"
#include "wizard/source/ShowDataSourceUIPackage.h"
#include "wizard/source/SourceController.h"
#include "wizard/source/SourceSetChoiceOptions.h"
#include "wizard/source/SourceSetController.h"
#include "wizard/source/SourceUIPackage.h"

namespace {

const QString ClassName = QStringLiteral("TConvertSessionObjectFactory");

const QString ShowDataSourceUIPackageClass = QStringLiteral("ShowDataSourceUIPackage");
const QString ShowDataSourceControllerClass = QStringLiteral("ShowDataSourceController");
const QString FileDestUIPackageClass = QStringLiteral("FileDestUIPackage");
const QString FileDestOptionsClass = QStringLiteral("FileDestOptions");
const QString FileDestControllerClass = QStringLiteral("FileDestController");
const QString FolderContainUIPackageClass = QStringLiteral("FolderContainUIPackage");
const QString FolderContainOptionsClass = QStringLiteral("FolderContainOptions");
const QString FolderContainControllerClass = QStringLiteral("FolderContainController");

// The set type of a set shape.
QString SetTypeOf(const TConvertTypeOptions& AOptions) {
  return AOptions.IsNTo1() ? SetTypes::SetTypeNTo1 : SetTypes::SetTypeNToN;
}

// The type whose registered parts a data-showing source wraps.
QString OriginType(const QString& AType) {
  return AType + "_Origin";
}

// The class registered for the type and part, from one registry.
QString TypeClass(const QMap<QString, TStringList>& ARegistry, const QString& AType, const QString& APart,
                  const QString& AOperation, const QString& ASide) {
  const auto found = ARegistry.constFind(APart);
  if (found == ARegistry.constEnd())
    throw Exception(ClassName + "." + AOperation + " TryGetValue False Error " + ASide + "/ClassType: " + AType +
                    "/" + APart);
  const QString key = (AType == "Csv" || AType == "Tsv") ? QStringLiteral("Txt") : AType;
  const QString className = found->Values(key);
  if (className.isEmpty())
    throw Exception(ClassName + "." + AOperation + " Result Empty Error " + ASide + "/ClassType: " + AType + "/" +
                    APart);
  return className;
}

void SetTypeClass(QMap<QString, TStringList>& ARegistry, const QString& AType, const QString& APart,
                  const QString& AClassName) {
  TStringList& list = ARegistry[APart];
  const int index = list.IndexOfName(AType);
  const QString item = AType + "=" + AClassName;
  if (index >= 0) list.SetStrings(index, item);
  else list.Add(item);
}

// A model made by name still completes its construction.
template <typename T>
std::unique_ptr<T> CreateModelByName(const QString& AClassName) {
  std::unique_ptr<T> model = TConvertSessionObjectFactory::CreateByName<T>(AClassName);
  model->AfterConstruction();
  return model;
}

}  // namespace

QString TConvertSessionObjectFactory::QualifiedClassName(const QString& AName) {
  return "U" + AName + ".T" + AName;
}

void TConvertSessionObjectFactory::RegisterAll() {
  RegisterSessionFileTypes();
  RegisterSessionFileSettings();
  RegisterFormClasses();
  RegisterPartClasses();
}

bool TConvertSessionObjectFactory::IsSessionFile(const QString& AFileName) const {
  const QString ext = ExtractFileExt(AFileName);
  if (ext.isEmpty()) return false;
  for (int i = 0; i < ExtList.Count(); ++i)
    if (ExtList.Names(i) == ext) return true;
  return false;
}

std::unique_ptr<TConvertSession> TConvertSessionObjectFactory::LoadSession(const QString& AFileName) {
  const QString kindOfExt = GetConvertTypeByFileExt(ExtractFileExt(AFileName));
  std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::FromSessionFile(AFileName);
  if (!options) options = TConvertTypeOptions::FromConvertType(kindOfExt);
  // A file that gives its store types but not its kind: the kind (and with
  // it the section its models read) comes from the extension; the types
  // stay as read.
  else if (options->ConvertType.isEmpty()) options->ConvertType = kindOfExt;
  if (options->DestType == StoreTypes::SelectFile)
    options->DestType = TConvertTypeOptions::ReadUnloadDestType(AFileName);
  else if (options->DestType == StoreTypes::SelectFileSet)
    options->DestType = TConvertTypeOptions::ReadUnloadDestType(AFileName) + "Set";
  std::unique_ptr<TConvertSession> session = NewSession(std::move(options));
  session->LoadFromFile(AFileName);
  return session;
}

std::unique_ptr<TConvertSessionExecutor> TConvertSessionObjectFactory::NewSessionExecutor(const QString&) {
  return std::make_unique<TConvertSessionExecutor>();
}

std::unique_ptr<TLogConvertOutputer> TConvertSessionObjectFactory::NewOutputer(const QString&,
                                                                              const QString& ALogFile) {
  return std::make_unique<TLogConvertOutputer>(ALogFile);
}

TSessionFileSetting TConvertSessionObjectFactory::GetSessionFileSetting(const QString& AConvertType) const {
  return FileSettings.value(AConvertType, TSessionFileSetting{});
}

QString TConvertSessionObjectFactory::GetConvertTypeByFileExt(const QString& AExt) const {
  return ExtList.Values(AExt);
}

bool TConvertSessionObjectFactory::NeedsSourceFirstPage(const QString& AType) const {
  static const QStringList sourceFirstTypes = {"Txt", "Csv", "Tsv", "Ini", "Excel", "Xml", "Json", "Rdf"};
  return sourceFirstTypes.contains(AType);
}

QString TConvertSessionObjectFactory::GetItemsWord(const QString& AType) const {
  return ItemsWord(AType);
}

bool TConvertSessionObjectFactory::UseNullIfColumn() const {
  return true;
}

void TConvertSessionObjectFactory::RegisterSourceClass(const QString& AType, const QString& APart,
                                                       const QString& AClassName) {
  SetTypeClass(SourceClasses, AType, APart, AClassName);
}

void TConvertSessionObjectFactory::RegisterDestClass(const QString& AType, const QString& APart,
                                                     const QString& AClassName) {
  SetTypeClass(DestClasses, AType, APart, AClassName);
}

QString TConvertSessionObjectFactory::GetSourceTypeClass(const QString& AType, const QString& APart) const {
  return TypeClass(SourceClasses, AType, APart, QStringLiteral("GetSourceTypeClass"), QStringLiteral("SourceType"));
}

QString TConvertSessionObjectFactory::GetDestTypeClass(const QString& AType, const QString& APart) const {
  return TypeClass(DestClasses, AType, APart, QStringLiteral("GetDestTypeClass"), QStringLiteral("DestType"));
}

// The special class names of the registry parts ("ShowDataSourceUIPackage",
// "FileDestOptions", ...) are constructed directly by their own classes
// over the type.

std::unique_ptr<TSourceUIPackage> TConvertSessionObjectFactory::NewSourceUIPackage(const QString& AType) {
  const QString className = GetSourceTypeClass(AType, PartNames::SourceUIPackage);
  if (className == ShowDataSourceUIPackageClass) return std::make_unique<TShowDataSourceUIPackage>(OriginType(AType));
  return CreateByName<TSourceUIPackage>(className);
}

std::unique_ptr<TSourceOptions> TConvertSessionObjectFactory::NewSourceOptions(const QString& AType) {
  return CreateModelByName<TSourceOptions>(GetSourceTypeClass(AType, PartNames::SourceOptions));
}

std::unique_ptr<TSourceController> TConvertSessionObjectFactory::NewSourceController(const QString& AType) {
  const QString className = GetSourceTypeClass(AType, PartNames::SourceController);
  if (className == ShowDataSourceControllerClass) return std::make_unique<TShowDataSourceController>(OriginType(AType));
  return CreateByName<TSourceController>(className);
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewSourceSetChoiceUIPackage(const QString& AType) {
  return CreateByName<TPartUIPackage>(GetSourceTypeClass(AType, PartNames::SourceSetChoiceUIPackage));
}

std::unique_ptr<TDataConvertController> TConvertSessionObjectFactory::NewSourceSetChoiceController(
    const QString& AType) {
  return CreateByName<TDataConvertController>(GetSourceTypeClass(AType, PartNames::SourceSetChoiceController));
}

std::unique_ptr<TSourceSetChoiceOptions> TConvertSessionObjectFactory::NewSourceSetChoiceOptions(
    const QString& AType) {
  return CreateModelByName<TSourceSetChoiceOptions>(GetSourceTypeClass(AType, PartNames::SourceSetChoiceOptions));
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewDestUIPackage(const QString& AType) {
  const QString className = GetDestTypeClass(AType, PartNames::DestUIPackage);
  if (className == FileDestUIPackageClass) return std::make_unique<TFileDestUIPackage>(AType);
  return CreateByName<TPartUIPackage>(className);
}

std::unique_ptr<TDestOptions> TConvertSessionObjectFactory::NewDestOptions(const QString& AType) {
  const QString className = GetDestTypeClass(AType, PartNames::DestOptions);
  if (className == FileDestOptionsClass) return NewModel<TFileDestOptions>(AType);
  return CreateModelByName<TDestOptions>(className);
}

std::unique_ptr<TDestController> TConvertSessionObjectFactory::NewDestController(const QString& AType) {
  const QString className = GetDestTypeClass(AType, PartNames::DestController);
  if (className == FileDestControllerClass) return std::make_unique<TFileDestController>(AType);
  return CreateByName<TDestController>(className);
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewFileExportUIPackage(const QString& AType) {
  return CreateByName<TPartUIPackage>(GetDestTypeClass(AType, PartNames::FileExportUIPackage));
}

std::unique_ptr<TFileExportOptions> TConvertSessionObjectFactory::NewFileExportOptions(const QString& AType) {
  return CreateModelByName<TFileExportOptions>(GetDestTypeClass(AType, PartNames::FileExportOptions));
}

std::unique_ptr<TFileExportController> TConvertSessionObjectFactory::NewFileExportController(const QString& AType) {
  return CreateByName<TFileExportController>(GetDestTypeClass(AType, PartNames::FileExportController));
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewDestSetContainUIPackage(const QString& AType) {
  const QString className = GetDestTypeClass(AType, PartNames::DestSetContainUIPackage);
  if (className == FolderContainUIPackageClass) return std::make_unique<TFolderContainUIPackage>(AType);
  return CreateByName<TPartUIPackage>(className);
}

std::unique_ptr<TDestSetContainOptions> TConvertSessionObjectFactory::NewDestSetContainOptions(const QString& AType) {
  const QString className = GetDestTypeClass(AType, PartNames::DestSetContainOptions);
  if (className == FolderContainOptionsClass) return NewModel<TFolderContainOptions>(AType);
  return CreateModelByName<TDestSetContainOptions>(className);
}

std::unique_ptr<TDestSetContainController> TConvertSessionObjectFactory::NewDestSetContainController(
    const QString& AType) {
  const QString className = GetDestTypeClass(AType, PartNames::DestSetContainController);
  if (className == FolderContainControllerClass) return std::make_unique<TFolderContainController>(AType);
  return CreateByName<TDestSetContainController>(className);
}

std::unique_ptr<TWizardDlg> TConvertSessionObjectFactory::NewWizardDlg(const QString& AItemType,
                                                                       const QString& ADlgType) {
  if (ADlgType == DlgTypes::Summary) {
    if (AItemType == StoreTypes::Table) return std::make_unique<TPreviewSummaryDlg>();
    return std::make_unique<TSimpleSummaryDlg>();
  }
  if (ADlgType == DlgTypes::Convert) {
    if (IsSetType(AItemType)) return std::make_unique<TOutputAllDlg>();
    return std::make_unique<TOutputDlg>();
  }
  throw Exception("Error ItemType/DlgType: " + AItemType + "/" + ADlgType);
}

std::unique_ptr<TItemMapSourceColumnOptions> TConvertSessionObjectFactory::NewItemMapSourceColumnOptions(
    const QString& /*ASourceType*/) {
  throw Exception(QStringLiteral("Abstract Error"));
}

std::unique_ptr<TItemMapDestColumnOptions> TConvertSessionObjectFactory::NewItemMapDestColumnOptions(
    const QString& /*ADestType*/) {
  throw Exception(QStringLiteral("Abstract Error"));
}

std::unique_ptr<TItemMapSourceColumnController> TConvertSessionObjectFactory::NewItemMapSourceColumnController(
    const QString& /*ASourceType*/) {
  throw Exception(QStringLiteral("Abstract Error"));
}

std::unique_ptr<TItemMapDestColumnController> TConvertSessionObjectFactory::NewItemMapDestColumnController(
    const QString& /*ADestType*/) {
  throw Exception(QStringLiteral("Abstract Error"));
}

std::unique_ptr<TItemMapFiledsConfigColumnController> TConvertSessionObjectFactory::NewItemMapFiledsConfigColumnController(
    const QString& /*ADestType*/) {
  throw Exception(QStringLiteral("Abstract Error"));
}

std::unique_ptr<TFieldMapController> TConvertSessionObjectFactory::NewFieldMapController(
    const TConvertTypeOptions& AOptions) {
  if (AOptions.DestType == StoreTypes::TableSet || AOptions.DestType == StoreTypes::MongoCollectionSet)
    return std::make_unique<TNullFieldMapController>();
  RaiseShapeError(QStringLiteral("NewFieldMapController"), AOptions);
}

void TConvertSessionObjectFactory::RaiseShapeError(const QString& AOperation, const TConvertTypeOptions& AOptions) {
  throw Exception(ClassName + "." + AOperation + " Error ConvertTypeOptions: " + AOptions.ToText());
}

std::unique_ptr<TSourceSetOptions> TConvertSessionObjectFactory::NewSourceSetOptions(
    const TConvertTypeOptions& AOptions) {
  if (AOptions.Is1To1()) return NewModel<T1ItemSourceSetOptions>(AOptions.SourceType);
  if (AOptions.IsNTo1() || AOptions.IsNToN())
    return NewModel<TNItemSourceSetOptions>(BaseStoreType(AOptions.SourceType), SetTypeOf(AOptions));
  RaiseShapeError(QStringLiteral("NewSourceSetOptions"), AOptions);
}

std::unique_ptr<TDestSetOptions> TConvertSessionObjectFactory::NewDestSetOptions(const TConvertTypeOptions& AOptions) {
  if (AOptions.Is1To1() || AOptions.IsNTo1()) return NewModel<T1ItemDestSetOptions>(AOptions.DestType);
  if (AOptions.IsNToN()) return NewModel<TNItemDestSetOptions>(BaseStoreType(AOptions.DestType));
  RaiseShapeError(QStringLiteral("NewDestSetOptions"), AOptions);
}

std::unique_ptr<TItemMapOptions> TConvertSessionObjectFactory::NewItemMapOptions(const TConvertTypeOptions& AOptions) {
  if (AOptions.Is1To1()) return NewModel<T1To1ItemMapOptions>();
  if (AOptions.IsNTo1()) return NewModel<TNTo1ItemMapOptions>();
  if (AOptions.IsNToN()) return NewModel<TNToNItemMapOptions>(AOptions);
  RaiseShapeError(QStringLiteral("NewItemMapOptions"), AOptions);
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewSourceAreaUIPackage(
    const TConvertTypeOptions& AOptions) {
  if (AOptions.Is1To1()) return NewSourceUIPackage(AOptions.SourceType);
  if (AOptions.IsNTo1() || AOptions.IsNToN())
    return std::make_unique<TNItemSourceSetUIPackage>(BaseStoreType(AOptions.SourceType), SetTypeOf(AOptions));
  RaiseShapeError(QStringLiteral("NewSourceAreaUIPackage"), AOptions);
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewDestAreaUIPackage(
    const TConvertTypeOptions& AOptions) {
  if (AOptions.Is1To1() || AOptions.IsNTo1()) return NewDestUIPackage(AOptions.DestType);
  if (AOptions.IsNToN()) return std::make_unique<TNItemDestSetUIPackage>(BaseStoreType(AOptions.DestType));
  RaiseShapeError(QStringLiteral("NewDestAreaUIPackage"), AOptions);
}

std::unique_ptr<TItemMapUIPackage> TConvertSessionObjectFactory::NewItemMapUIPackage(
    const TConvertTypeOptions& AOptions) {
  if (AOptions.Is1To1() || AOptions.IsNTo1()) return std::make_unique<TNullItemMapUIPackage>();
  if (AOptions.IsNToN()) return std::make_unique<TItemMapUIPackage>();
  RaiseShapeError(QStringLiteral("NewItemMapUIPackage"), AOptions);
}

std::unique_ptr<TConvertExecuteUIPackage> TConvertSessionObjectFactory::NewExecuteUIPackage(
    const TConvertTypeOptions& AOptions) {
  if (AOptions.Is1To1()) return std::make_unique<TConvertExecuteUIPackage>();
  if (AOptions.IsNTo1() || AOptions.IsNToN()) return std::make_unique<TNItemConvertExecuteUIPackage>();
  RaiseShapeError(QStringLiteral("NewExecuteUIPackage"), AOptions);
}

std::unique_ptr<TConvertUIPackage> TConvertSessionObjectFactory::NewConvertUIPackage(
    const TConvertTypeOptions* AOptions) {
  if (AOptions->Is1To1() || AOptions->IsNTo1()) return std::make_unique<TConvertUIPackage>(AOptions, *this);
  if (AOptions->IsNToN()) return std::make_unique<TBatchConvertUIPackage>(AOptions, *this);
  RaiseShapeError(QStringLiteral("NewConvertUIPackage"), *AOptions);
}

std::unique_ptr<TSourceSetController> TConvertSessionObjectFactory::NewSourceSetController(
    const TConvertTypeOptions& AOptions) {
  // The set shapes: over the base type with "SetTypeNTo1" or "SetTypeNToN".
  if (AOptions.Is1To1()) return std::make_unique<T1ItemSourceSetController>(AOptions.SourceType);
  if (AOptions.IsNTo1() || AOptions.IsNToN())
    return std::make_unique<TNItemSourceSetController>(BaseStoreType(AOptions.SourceType), SetTypeOf(AOptions));
  RaiseShapeError(QStringLiteral("NewSourceSetController"), AOptions);
}

std::unique_ptr<TDestSetController> TConvertSessionObjectFactory::NewDestSetController(
    const TConvertTypeOptions& AOptions) {
  // A set: over its base type.
  if (AOptions.Is1To1() || AOptions.IsNTo1()) return std::make_unique<T1ItemDestSetController>(AOptions.DestType);
  if (AOptions.IsNToN()) return std::make_unique<TNItemDestSetController>(BaseStoreType(AOptions.DestType));
  RaiseShapeError(QStringLiteral("NewDestSetController"), AOptions);
}

std::unique_ptr<TItemMapController> TConvertSessionObjectFactory::NewItemMapController(
    const TConvertTypeOptions& AOptions) {
  if (AOptions.Is1To1() || AOptions.IsNTo1()) return std::make_unique<TNullItemMapController>();
  // Over the options.
  if (AOptions.IsNToN()) return std::make_unique<TNToNItemMapController>(AOptions);
  RaiseShapeError(QStringLiteral("NewItemMapController"), AOptions);
}

std::unique_ptr<TConvertSessionExecuteController> TConvertSessionObjectFactory::NewExcuteController(
    const TConvertTypeOptions& AOptions) {
  if (AOptions.Is1To1()) return std::make_unique<TConvertSessionExecuteController>();
  if (AOptions.IsNTo1() || AOptions.IsNToN()) return std::make_unique<TNItemConvertSessionExecuteController>();
  RaiseShapeError(QStringLiteral("NewExcuteController"), AOptions);
}

std::unique_ptr<TPreviewController> TConvertSessionObjectFactory::NewPreviewController(
    const TConvertTypeOptions& AOptions) {
  if (AOptions.DestType == StoreTypes::Table) return std::make_unique<TGridPreviewController>();
  return std::make_unique<TNullPreviewController>();
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewPreviewUIPackage(
    const TConvertTypeOptions& AOptions) {
  if (AOptions.DestType == StoreTypes::Table) return std::make_unique<TGridPreviewUIPackage>();
  return std::make_unique<TPartUIPackage>();
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewFieldMapUIPackage(
    const TConvertTypeOptions& AOptions) {
  if (AOptions.DestType == StoreTypes::TableSet || AOptions.DestType == StoreTypes::MongoCollectionSet)
    return std::make_unique<TPartUIPackage>();
  return std::make_unique<TFieldMapUIPackage>();
}

std::unique_ptr<TConvertSession> TConvertSessionObjectFactory::NewSession(
    std::unique_ptr<TConvertTypeOptions> AOptions) {
  const TSessionFileSetting setting = GetSessionFileSetting(AOptions->ConvertType);
  auto session = std::make_unique<TConvertSession>(std::move(AOptions));
  session->SetFileSetting(setting);
  return session;
}

std::unique_ptr<TConvertSessionViewConfiguration> TConvertSessionObjectFactory::NewViewConfiguration(
    TConvertSession* ASession, TConvertUIPackage* AUIPackage) {
  return std::make_unique<TConvertSessionViewConfiguration>(ASession, AUIPackage);
}

TConvertSessionObjectFactory* ConvertSessionObjectFactory() {
  return TRttiUtil::CastObject<TSessionObjectFactory, TConvertSessionObjectFactory>(SessionObjectFactory());
}
