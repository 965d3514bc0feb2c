#pragma once
// What the parts of a conversion ask of the session object factory: the
// inner parts they hold, which depend on the store type ("Table", "Txt"),
// and the controllers of a session's areas, which depend on its kind. The
// session object factory implements it above the parts it makes.

#include <QString>
#include <memory>

class TConvertSessionExecuteController;
class TConvertTypeOptions;
class TDataConvertController;
class TDestController;
class TDestSetContainController;
class TDestSetContainOptions;
class TDestSetController;
class TFieldMapController;
class TFileExportController;
class TFileExportOptions;
class TItemMapController;
class TItemMapDestColumnController;
class TItemMapDestColumnOptions;
class TItemMapFiledsConfigColumnController;
class TItemMapSourceColumnController;
class TItemMapSourceColumnOptions;
class TPartUIPackage;
class TPreviewController;
class TSourceController;
class TSourceSetChoiceOptions;
class TSourceSetController;
class TSourceUIPackage;

class TConvertPartFactory {
 public:
  virtual ~TConvertPartFactory() = default;

  // The source parts of a store type and the parts of its choice of items.
  virtual bool NeedsSourceFirstPage(const QString& AType) const = 0;
  virtual std::unique_ptr<TSourceUIPackage> NewSourceUIPackage(const QString& AType) = 0;
  virtual std::unique_ptr<TSourceController> NewSourceController(const QString& AType) = 0;
  virtual std::unique_ptr<TPartUIPackage> NewSourceSetChoiceUIPackage(const QString& AType) = 0;
  virtual std::unique_ptr<TDataConvertController> NewSourceSetChoiceController(const QString& AType) = 0;
  virtual std::unique_ptr<TSourceSetChoiceOptions> NewSourceSetChoiceOptions(const QString& AType) = 0;
  // The destination parts of a store type, its file format's and its set's.
  virtual std::unique_ptr<TDestController> NewDestController(const QString& AType) = 0;
  virtual std::unique_ptr<TPartUIPackage> NewFileExportUIPackage(const QString& AType) = 0;
  virtual std::unique_ptr<TFileExportOptions> NewFileExportOptions(const QString& AType) = 0;
  virtual std::unique_ptr<TFileExportController> NewFileExportController(const QString& AType) = 0;
  virtual std::unique_ptr<TPartUIPackage> NewDestSetContainUIPackage(const QString& AType) = 0;
  virtual std::unique_ptr<TDestSetContainOptions> NewDestSetContainOptions(const QString& AType) = 0;
  virtual std::unique_ptr<TDestSetContainController> NewDestSetContainController(const QString& AType) = 0;
  // The columns of the many-to-many item map.
  virtual std::unique_ptr<TItemMapSourceColumnOptions> NewItemMapSourceColumnOptions(const QString& ASourceType) = 0;
  virtual std::unique_ptr<TItemMapDestColumnOptions> NewItemMapDestColumnOptions(const QString& ADestType) = 0;
  virtual std::unique_ptr<TItemMapSourceColumnController> NewItemMapSourceColumnController(
      const QString& ASourceType) = 0;
  virtual std::unique_ptr<TItemMapDestColumnController> NewItemMapDestColumnController(const QString& ADestType) = 0;
  virtual std::unique_ptr<TItemMapFiledsConfigColumnController> NewItemMapFiledsConfigColumnController(
      const QString& ADestType) = 0;
  // The word the per-item progress names a source type's items by.
  virtual QString GetItemsWord(const QString& AType) const = 0;
  // False hides the NULLIF column of the field-map grid.
  virtual bool UseNullIfColumn() const = 0;

  // The controllers of a session's areas, by its kind.
  virtual std::unique_ptr<TSourceSetController> NewSourceSetController(const TConvertTypeOptions& AOptions) = 0;
  virtual std::unique_ptr<TDestSetController> NewDestSetController(const TConvertTypeOptions& AOptions) = 0;
  virtual std::unique_ptr<TItemMapController> NewItemMapController(const TConvertTypeOptions& AOptions) = 0;
  virtual std::unique_ptr<TFieldMapController> NewFieldMapController(const TConvertTypeOptions& AOptions) = 0;
  virtual std::unique_ptr<TPreviewController> NewPreviewController(const TConvertTypeOptions& AOptions) = 0;
  virtual std::unique_ptr<TConvertSessionExecuteController> NewExcuteController(
      const TConvertTypeOptions& AOptions) = 0;
};

// The process-wide session object factory as the parts' factory; raises
// when the factory set is of another kind.
TConvertPartFactory* ConvertPartFactory();
