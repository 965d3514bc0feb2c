#pragma once
// The eight controllers of one wizard session, one per area of the
// conversion (source set, destination set, item map, field map, preview,
// rows select, run, run options), each tied to its option model in the
// session and to its part of the session's UI package, and wired so that a
// change of the source reaches the destination, the item map, the field map
// and the preview, a change of the destination the item map and the field
// map, and a change of the field map the preview. The wizard builds it once
// every part of the package is bound to its page, and from then on talks to
// the session only through it.

#include <QString>
#include <memory>
#include <vector>

#include "platform/runtime/Object.h"

class TConvertMiscController;
class TConvertRowsSelectController;
class TConvertSession;
class TConvertSessionExecuteController;
class TConvertSessionFormMapper;
class TConvertSessionSaveLoadAgent;
class TConvertUIPackage;
class TDataConvertController;
class TDestSetController;
class TFieldMapController;
class TItemMapController;
class TPreviewController;
class TSourceSetController;

class TConvertSessionViewConfiguration : public TObject {
 public:
  // Neither is owned; both must outlive the configuration. A controller the
  // session object factory cannot make, a model of the wrong class or a
  // missing control raises from here.
  TConvertSessionViewConfiguration(TConvertSession* ASession, TConvertUIPackage* AUIPackage);
  ~TConvertSessionViewConfiguration() override;
  TConvertSessionViewConfiguration(const TConvertSessionViewConfiguration&) = delete;
  TConvertSessionViewConfiguration& operator=(const TConvertSessionViewConfiguration&) = delete;

  // The session file into the models, then every page shows it.
  void Load(const QString& AFileName);
  // The "Save Session" dialog after every page validated; true when the
  // session's file exists afterwards.
  bool SaveAs();
  // True when the convert page may close.
  bool SaveOnClose();
  // Every page's values into the models.
  void SaveAllOptions();
  // Tests both connections, then runs the session.
  bool Execute();
  // The run ends after its current row.
  void Stop();
  // Shows what the run wrote to the destination.
  void ViewResult();

  TConvertSession* const Session;
  TConvertUIPackage* const UIPackage;
  const std::unique_ptr<TConvertSessionFormMapper> FormMapper;
  const std::unique_ptr<TConvertSessionSaveLoadAgent> SaveLoadAgent;
  // Owns the eight controllers below, in their order.
  std::vector<std::unique_ptr<TDataConvertController>> Controllers;

  TSourceSetController* SourceSetController = nullptr;
  TDestSetController* DestSetController = nullptr;
  TItemMapController* ItemMapController = nullptr;
  TFieldMapController* FieldMapController = nullptr;
  TPreviewController* PreviewController = nullptr;
  TConvertRowsSelectController* RowsSelectController = nullptr;
  TConvertSessionExecuteController* ExecuteController = nullptr;
  TConvertMiscController* MiscController = nullptr;

 private:
  template <typename T>
  T* Keep(std::unique_ptr<T> AController);
  void CreateControllers();
  void SetModels();
  void BindPackages();

  void OnSourceSetChanged();
  void OnDestSetChanged();
  void OnFieldMapChanged();
};
