#pragma once
// Knows which classes make up each kind of conversion. Generic code of the
// wizard and of the engine never names a source, destination or page class:
// it asks the factory by conversion kind, by the shape of that kind (one
// item to one item, a set to one item, a set to a set), or by a store type
// ("Table", "Query", "TableSet") and a part name ("SourceOptions").
//
// This class holds the registries and the creation rules; a product's
// subclass fills the registries by overriding the four Register operations
// and must call RegisterAll() from its constructor (a base constructor
// cannot reach the overrides). The registries are read-only afterwards.
//
// Every object returned is new and belongs to the caller. Parts registered
// by class name are created through TRttiUtil by their qualified name
// "U<name>.T<name>"; a name nobody registered fails with "Can not find class
// type: <qualified name>", an object of the wrong class with "Cast Error:
// TObject to <base>, Real type: <class>".

#include <QMap>
#include <QString>
#include <memory>

#include "foundation/RttiUtil.h"
#include "foundation/StringList.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "transfer/options/DestSetOptions.h"
#include "transfer/options/ItemMapOptions.h"
#include "transfer/options/SessionFileSetting.h"
#include "transfer/options/SessionObjectFactory.h"
#include "transfer/options/SourceSetOptions.h"
#include "wizard/dest/DestController.h"
#include "wizard/dest/DestSetContainController.h"
#include "wizard/dest/DestSetController.h"
#include "wizard/fieldmap/FieldMapController.h"
#include "wizard/filedest/FileExportController.h"
#include "wizard/filedest/FileExportOptions.h"
#include "wizard/framework/ConvertPartFactory.h"
#include "wizard/framework/DataConvertController.h"
#include "wizard/itemmap/ItemMapController.h"
#include "wizard/pages/WizardDlg.h"
#include "wizard/run/PreviewController.h"
#include "wizard/session/ConvertUIPackage.h"
#include "wizard/session/UIPackagePartFactory.h"
#include "wizard/source/SourceController.h"
#include "wizard/source/SourceSetController.h"
#include "wizard/source/SourceUIPackage.h"

class QWidget;
class TConvertSessionExecuteController;
class TConvertSessionViewConfiguration;
class TDestSetContainController;
class TDestSetContainOptions;
class TItemMapDestColumnController;
class TItemMapDestColumnOptions;
class TItemMapFiledsConfigColumnController;
class TItemMapSourceColumnController;
class TItemMapSourceColumnOptions;
class TSourceSetChoiceOptions;

// The page kinds a wizard asks NewWizardDlg for.
namespace DlgTypes {
inline const QString Source = QStringLiteral("Source");
inline const QString SourceSet = QStringLiteral("SourceSet");
inline const QString Dest = QStringLiteral("Dest");
inline const QString DestSet = QStringLiteral("DestSet");
inline const QString Summary = QStringLiteral("Summary");
inline const QString Convert = QStringLiteral("Convert");
}  // namespace DlgTypes

// Part names of the source and destination registries.
namespace PartNames {
inline const QString SourceUIPackage = QStringLiteral("SourceUIPackage");
inline const QString SourceOptions = QStringLiteral("SourceOptions");
inline const QString SourceController = QStringLiteral("SourceController");
inline const QString SourceSetChoiceUIPackage = QStringLiteral("SourceSetChoiceUIPackage");
inline const QString SourceSetChoiceOptions = QStringLiteral("SourceSetChoiceOptions");
inline const QString SourceSetChoiceController = QStringLiteral("SourceSetChoiceController");
inline const QString DestUIPackage = QStringLiteral("DestUIPackage");
inline const QString DestOptions = QStringLiteral("DestOptions");
inline const QString DestController = QStringLiteral("DestController");
inline const QString FileExportUIPackage = QStringLiteral("FileExportUIPackage");
inline const QString FileExportOptions = QStringLiteral("FileExportOptions");
inline const QString FileExportController = QStringLiteral("FileExportController");
inline const QString DestSetContainUIPackage = QStringLiteral("DestSetContainUIPackage");
inline const QString DestSetContainOptions = QStringLiteral("DestSetContainOptions");
inline const QString DestSetContainController = QStringLiteral("DestSetContainController");
}  // namespace PartNames

class TConvertSessionObjectFactory : public TSessionObjectFactory,
                                     public TUIPackagePartFactory,
                                     public TConvertPartFactory {
 public:
  TConvertSessionObjectFactory() = default;
  ~TConvertSessionObjectFactory() override = default;
  TConvertSessionObjectFactory(const TConvertSessionObjectFactory&) = delete;
  TConvertSessionObjectFactory& operator=(const TConvertSessionObjectFactory&) = delete;

  // "U" + AName + ".T" + AName.
  static QString QualifiedClassName(const QString& AName);
  // An object of the class registered under that qualified name, checked
  // as a T.
  template <typename T>
  static std::unique_ptr<T> CreateByName(const QString& AClassName) {
    return TRttiUtil::CreateInstance<T>(QualifiedClassName(AClassName));
  }

  // What the command-line road needs.
  // The extension (from the last point of the file name, with the point)
  // is one of the registered ones, letter case counting.
  bool IsSessionFile(const QString& AFileName) const override;
  // The kind named in the file, else the kind of its extension; a loaded
  // destination type "SelectFile"/"SelectFileSet" is replaced by the
  // file's [Unload] destination type.
  std::unique_ptr<TConvertSession> LoadSession(const QString& AFileName) override;
  // The file name is not used.
  std::unique_ptr<TConvertSessionExecutor> NewSessionExecutor(const QString& AFileName) override;
  std::unique_ptr<TLogConvertOutputer> NewOutputer(const QString& ASessionFile, const QString& ALogFile) override;

  // Look-ups by kind.
  // Four empty texts for a kind nobody registered.
  TSessionFileSetting GetSessionFileSetting(const QString& AConvertType) const override;
  // The kind registered for the extension (with its point), letter case
  // ignored; "" when none.
  QString GetConvertTypeByFileExt(const QString& AExt) const override;
  // The file kinds whose set wizard starts with the source page.
  bool NeedsSourceFirstPage(const QString& AType) const override;
  QString GetItemsWord(const QString& AType) const override;
  // False hides the NULLIF column of the field-map grid.
  bool UseNullIfColumn() const override;

  // Registration and registry look-ups. A later registration of the same
  // type and part replaces the earlier one.
  void RegisterSourceClass(const QString& AType, const QString& APart, const QString& AClassName);
  void RegisterDestClass(const QString& AType, const QString& APart, const QString& AClassName);
  // "Csv" and "Tsv" look up "Txt". Raises the "TryGetValue False" text when
  // the part has no registrations at all, the "Result Empty" text when the
  // type has none for it.
  QString GetSourceTypeClass(const QString& AType, const QString& APart) const;
  QString GetDestTypeClass(const QString& AType, const QString& APart) const;

  // Creation by registry part.
  std::unique_ptr<TSourceUIPackage> NewSourceUIPackage(const QString& AType) override;
  std::unique_ptr<TSourceOptions> NewSourceOptions(const QString& AType) override;
  std::unique_ptr<TSourceController> NewSourceController(const QString& AType) override;
  std::unique_ptr<TPartUIPackage> NewSourceSetChoiceUIPackage(const QString& AType) override;
  std::unique_ptr<TDataConvertController> NewSourceSetChoiceController(const QString& AType) override;
  std::unique_ptr<TSourceSetChoiceOptions> NewSourceSetChoiceOptions(const QString& AType) override;
  std::unique_ptr<TPartUIPackage> NewDestUIPackage(const QString& AType);
  std::unique_ptr<TDestOptions> NewDestOptions(const QString& AType) override;
  std::unique_ptr<TDestController> NewDestController(const QString& AType) override;
  // The parts of a file format.
  std::unique_ptr<TPartUIPackage> NewFileExportUIPackage(const QString& AType) override;
  std::unique_ptr<TFileExportOptions> NewFileExportOptions(const QString& AType) override;
  std::unique_ptr<TFileExportController> NewFileExportController(const QString& AType) override;
  std::unique_ptr<TPartUIPackage> NewDestSetContainUIPackage(const QString& AType) override;
  std::unique_ptr<TDestSetContainOptions> NewDestSetContainOptions(const QString& AType) override;
  std::unique_ptr<TDestSetContainController> NewDestSetContainController(const QString& AType) override;

  // A new page form without owner (the wizard owns it). The base makes the
  // summary and convert pages: "Summary" gives TPreviewSummaryDlg for a
  // "Table" item, else TSimpleSummaryDlg; "Convert" gives TOutputAllDlg for
  // a set item, else TOutputDlg; any other
  // page kind raises "Error ItemType/DlgType: <item type>/<page kind>".
  virtual std::unique_ptr<TWizardDlg> NewWizardDlg(const QString& AItemType, const QString& ADlgType);

  // The column models of the many-to-many item map, by the conversion's
  // source and destination types; the product's subclass makes them (the
  // base raises "Abstract Error").
  std::unique_ptr<TItemMapSourceColumnOptions> NewItemMapSourceColumnOptions(const QString& ASourceType) override;
  std::unique_ptr<TItemMapDestColumnOptions> NewItemMapDestColumnOptions(const QString& ADestType) override;
  // Their controllers.
  std::unique_ptr<TItemMapSourceColumnController> NewItemMapSourceColumnController(const QString& ASourceType) override;
  std::unique_ptr<TItemMapDestColumnController> NewItemMapDestColumnController(const QString& ADestType) override;
  std::unique_ptr<TItemMapFiledsConfigColumnController> NewItemMapFiledsConfigColumnController(const QString& ADestType) override;

  // The field-map controller. The base covers the set destinations that have
  // no field map ("TableSet", "MongoCollectionSet": TNullFieldMapController)
  // and raises "TConvertSessionObjectFactory.NewFieldMapController Error
  // ConvertTypeOptions: " + the options' text for any other.
  std::unique_ptr<TFieldMapController> NewFieldMapController(const TConvertTypeOptions& AOptions) override;

  // Creation by shape. Each raises "TConvertSessionObjectFactory.<operation>
  // Error ConvertTypeOptions: " + the options' text for a single source with
  // a set destination.
  std::unique_ptr<TSourceSetOptions> NewSourceSetOptions(const TConvertTypeOptions& AOptions) override;
  std::unique_ptr<TDestSetOptions> NewDestSetOptions(const TConvertTypeOptions& AOptions) override;
  std::unique_ptr<TItemMapOptions> NewItemMapOptions(const TConvertTypeOptions& AOptions) override;
  std::unique_ptr<TPartUIPackage> NewSourceAreaUIPackage(const TConvertTypeOptions& AOptions) override;
  std::unique_ptr<TPartUIPackage> NewDestAreaUIPackage(const TConvertTypeOptions& AOptions) override;
  std::unique_ptr<TItemMapUIPackage> NewItemMapUIPackage(const TConvertTypeOptions& AOptions) override;
  std::unique_ptr<TConvertExecuteUIPackage> NewExecuteUIPackage(const TConvertTypeOptions& AOptions) override;
  // AOptions is not owned and must outlive the package.
  std::unique_ptr<TConvertUIPackage> NewConvertUIPackage(const TConvertTypeOptions* AOptions);
  // The controllers of the same shapes: the one-item sets over the source
  // or destination type, the many-item sets over its base type (the source
  // set with its set type), the many-to-many item map over the options.
  std::unique_ptr<TSourceSetController> NewSourceSetController(const TConvertTypeOptions& AOptions) override;
  std::unique_ptr<TDestSetController> NewDestSetController(const TConvertTypeOptions& AOptions) override;
  std::unique_ptr<TItemMapController> NewItemMapController(const TConvertTypeOptions& AOptions) override;
  std::unique_ptr<TConvertSessionExecuteController> NewExcuteController(const TConvertTypeOptions& AOptions) override;

  // Creation by destination type.
  std::unique_ptr<TPartUIPackage> NewPreviewUIPackage(const TConvertTypeOptions& AOptions) override;
  std::unique_ptr<TPartUIPackage> NewFieldMapUIPackage(const TConvertTypeOptions& AOptions) override;
  // TGridPreviewController for a "Table" destination, else TNullPreviewController.
  std::unique_ptr<TPreviewController> NewPreviewController(const TConvertTypeOptions& AOptions) override;

  // A session built on the options, with the file setting of their kind.
  std::unique_ptr<TConvertSession> NewSession(std::unique_ptr<TConvertTypeOptions> AOptions) override;
  // The eight controllers of a wizard run over the session and its package
  // (neither owned).
  std::unique_ptr<TConvertSessionViewConfiguration> NewViewConfiguration(TConvertSession* ASession,
                                                                         TConvertUIPackage* AUIPackage);

 protected:
  // Fill ExtList, FileSettings, FormClasses, and SourceClasses/DestClasses.
  virtual void RegisterSessionFileTypes() = 0;
  virtual void RegisterSessionFileSettings() = 0;
  virtual void RegisterFormClasses() = 0;
  virtual void RegisterPartClasses() = 0;
  // The four registrations, in that order.
  void RegisterAll();

  // Extension (with its point) = conversion kind.
  TStringList ExtList;
  QMap<QString, TSessionFileSetting> FileSettings;
  // Page form classes by key; this product registers none.
  QMap<QString, QString> FormClasses;
  // Part name -> "store type=class name" items.
  QMap<QString, TStringList> SourceClasses;
  QMap<QString, TStringList> DestClasses;

 private:
  // The "<operation> Error ConvertTypeOptions: " failure of the shape rules.
  [[noreturn]] static void RaiseShapeError(const QString& AOperation, const TConvertTypeOptions& AOptions);
};

// The process-wide session object factory as the wizard's factory; raises
// when the factory set is of another kind.
TConvertSessionObjectFactory* ConvertSessionObjectFactory();
