#include "wizard/ConvertSessionObjectFactory.h"

#include <QWidget>

#include "foundation/RttiUtil.h"
#include "platform/Exception.h"
#include "platform/SysUtils.h"
#include "transfer/ConvertSession.h"
#include "transfer/ConvertSessionExecutor.h"
#include "transfer/DestOptions.h"
#include "transfer/DestSetOptions.h"
#include "transfer/ItemMapOptions.h"
#include "transfer/LogConvertOutputer.h"
#include "transfer/SourceOptions.h"
#include "transfer/SourceSetOptions.h"
#include "wizard/1ItemDestSetController.h"
#include "wizard/1ItemDestSetOptions.h"
#include "wizard/1ItemSourceSetController.h"
#include "wizard/1ItemSourceSetOptions.h"
#include "wizard/1To1ItemMapOptions.h"
#include "wizard/BatchConvertUIPackage.h"
#include "wizard/ConvertExecuteUIPackage.h"
#include "wizard/ConvertSessionExecuteController.h"
#include "wizard/ConvertSessionViewConfiguration.h"
#include "wizard/ConvertUIPackage.h"
#include "wizard/DataConvertController.h"
#include "wizard/DestController.h"
#include "wizard/DestSetContainOptions.h"
#include "wizard/DestSetController.h"
#include "wizard/FieldMapUIPackage.h"
#include "wizard/GridPreviewController.h"
#include "wizard/GridPreviewUIPackage.h"
#include "wizard/ItemMapDestColumnOptions.h"
#include "wizard/ItemMapSourceColumnOptions.h"
#include "wizard/NItemDestSetOptions.h"
#include "wizard/NItemSourceSetOptions.h"
#include "wizard/NTo1ItemMapOptions.h"
#include "wizard/NToNItemMapOptions.h"
#include "wizard/SetSessionKeys.h"
#include "wizard/SourceSetChoiceOptions.h"
#include "wizard/ItemMapUIPackage.h"
#include "wizard/NItemConvertExecuteUIPackage.h"
#include "wizard/NItemConvertSessionExecuteController.h"
#include "wizard/NullFieldMapController.h"
#include "wizard/NullItemMapController.h"
#include "wizard/NullItemMapUIPackage.h"
#include "wizard/NullPreviewController.h"
#include "wizard/OutputAllDlg.h"
#include "wizard/OutputDlg.h"
#include "wizard/PartUIPackage.h"
#include "wizard/PreviewController.h"
#include "wizard/PreviewSummaryDlg.h"
#include "wizard/ShowDataSourceController.h"
#include "wizard/ShowDataSourceUIPackage.h"
#include "wizard/SimpleSummaryDlg.h"
#include "wizard/SourceController.h"
#include "wizard/SourceSetController.h"
#include "wizard/SourceUIPackage.h"

namespace {

const QString ClassName = QStringLiteral("TConvertSessionObjectFactory");
// The classes of the set shapes that take constructor arguments are made
// here by name until they exist; an unregistered one fails clearly.
const QString NItemSourceSetUIPackageClass = QStringLiteral("NItemSourceSetUIPackage");
const QString NItemDestSetUIPackageClass = QStringLiteral("NItemDestSetUIPackage");
// The controllers and page forms of the rules below that this build lacks
// are made by name, so that each only has to register its class. Those
// whose constructor takes the store type, the set type or the options get
// them when they exist and are constructed directly.
const QString NItemSourceSetControllerClass = QStringLiteral("NItemSourceSetController");
const QString NItemDestSetControllerClass = QStringLiteral("NItemDestSetController");
const QString NToNItemMapControllerClass = QStringLiteral("NToNItemMapController");

const QString ShowDataSourceUIPackageClass = QStringLiteral("ShowDataSourceUIPackage");
const QString ShowDataSourceControllerClass = QStringLiteral("ShowDataSourceController");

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

std::unique_ptr<TWizardDlg> TConvertSessionObjectFactory::CreateFormByName(const QString& AClassName) {
  return TRttiUtil::CreateComponentInstance<TWizardDlg>(QualifiedClassName(AClassName));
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
// "FileDestOptions", ...) are constructed directly by their own classes;
// those this build lacks go the registered way and fail as an unregistered
// class.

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
  return CreateByName<TPartUIPackage>(GetDestTypeClass(AType, PartNames::DestUIPackage));
}

std::unique_ptr<TDestOptions> TConvertSessionObjectFactory::NewDestOptions(const QString& AType) {
  return CreateModelByName<TDestOptions>(GetDestTypeClass(AType, PartNames::DestOptions));
}

std::unique_ptr<TDestController> TConvertSessionObjectFactory::NewDestController(const QString& AType) {
  return CreateByName<TDestController>(GetDestTypeClass(AType, PartNames::DestController));
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewFileExportUIPackage(const QString& AType) {
  return CreateByName<TPartUIPackage>(GetDestTypeClass(AType, PartNames::FileExportUIPackage));
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewDestSetContainUIPackage(const QString& AType) {
  return CreateByName<TPartUIPackage>(GetDestTypeClass(AType, PartNames::DestSetContainUIPackage));
}

std::unique_ptr<TDestSetContainOptions> TConvertSessionObjectFactory::NewDestSetContainOptions(const QString& AType) {
  return CreateModelByName<TDestSetContainOptions>(GetDestTypeClass(AType, PartNames::DestSetContainOptions));
}

std::unique_ptr<TDataConvertModel> TConvertSessionObjectFactory::NewFileExportOptions(const QString& AType) {
  return CreateModelByName<TDataConvertModel>(GetDestTypeClass(AType, PartNames::FileExportOptions));
}

std::unique_ptr<TDataConvertController> TConvertSessionObjectFactory::NewFileExportController(const QString& AType) {
  return CreateByName<TDataConvertController>(GetDestTypeClass(AType, PartNames::FileExportController));
}

std::unique_ptr<TDataConvertController> TConvertSessionObjectFactory::NewDestSetContainController(
    const QString& AType) {
  return CreateByName<TDataConvertController>(GetDestTypeClass(AType, PartNames::DestSetContainController));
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

std::unique_ptr<TDataConvertController> TConvertSessionObjectFactory::NewItemMapSourceColumnController(
    const QString& /*ASourceType*/) {
  throw Exception(QStringLiteral("Abstract Error"));
}

std::unique_ptr<TDataConvertController> TConvertSessionObjectFactory::NewItemMapDestColumnController(
    const QString& /*ADestType*/) {
  throw Exception(QStringLiteral("Abstract Error"));
}

std::unique_ptr<TDataConvertController> TConvertSessionObjectFactory::NewItemMapFiledsConfigColumnController(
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
    return NewModel<TNItemSourceSetOptions>(BaseStoreType(AOptions.SourceType),
                                            AOptions.IsNTo1() ? SetTypes::SetTypeNTo1 : SetTypes::SetTypeNToN);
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
  if (AOptions.IsNTo1() || AOptions.IsNToN()) return CreateByName<TPartUIPackage>(NItemSourceSetUIPackageClass);
  RaiseShapeError(QStringLiteral("NewSourceAreaUIPackage"), AOptions);
}

std::unique_ptr<TPartUIPackage> TConvertSessionObjectFactory::NewDestAreaUIPackage(
    const TConvertTypeOptions& AOptions) {
  if (AOptions.Is1To1() || AOptions.IsNTo1()) return NewDestUIPackage(AOptions.DestType);
  if (AOptions.IsNToN()) return CreateByName<TPartUIPackage>(NItemDestSetUIPackageClass);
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
  if (AOptions.IsNTo1() || AOptions.IsNToN()) return CreateByName<TSourceSetController>(NItemSourceSetControllerClass);
  RaiseShapeError(QStringLiteral("NewSourceSetController"), AOptions);
}

std::unique_ptr<TDestSetController> TConvertSessionObjectFactory::NewDestSetController(
    const TConvertTypeOptions& AOptions) {
  // A set: over its base type.
  if (AOptions.Is1To1() || AOptions.IsNTo1()) return std::make_unique<T1ItemDestSetController>(AOptions.DestType);
  if (AOptions.IsNToN()) return CreateByName<TDestSetController>(NItemDestSetControllerClass);
  RaiseShapeError(QStringLiteral("NewDestSetController"), AOptions);
}

std::unique_ptr<TItemMapController> TConvertSessionObjectFactory::NewItemMapController(
    const TConvertTypeOptions& AOptions) {
  if (AOptions.Is1To1() || AOptions.IsNTo1()) return std::make_unique<TNullItemMapController>();
  // Over the options.
  if (AOptions.IsNToN()) return CreateByName<TItemMapController>(NToNItemMapControllerClass);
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
