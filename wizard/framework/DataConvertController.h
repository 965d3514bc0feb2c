#pragma once
// The base of every controller: it copies values between its view and its
// option model, validates, and tells whoever assembled it about changes.
// A composite part's controller owns sub-controllers and walks them:
// loading goes to the controller before its sub-controllers, saving to the
// sub-controllers before the controller, validation stops at the first
// check that fails.
//
// Calling order: construct; assign OnChange; SetModel; SetUIPackage (the
// package bound to its page form already); LoadSessionOptions whenever the
// model was read from a file; SaveSessionOptions before the model is used
// or saved; ValidateAll before a page is left.
//
// Change flow: a registered control event -> the view's DoChange ->
// ViewChanged -> SaveOptions (view to model) -> DoChange -> Model->Refresh()
// -> OnChange. A LoadOptions override fills its view between the view's
// DetachEvents and RestoreEvents, so a fill never saves or notifies.

#include <QList>
#include <memory>

#include "platform/runtime/Object.h"
#include "platform/widgets/ControlEvents.h"
#include "transfer/base/DataConvertModel.h"
#include "wizard/framework/DataConvertView.h"
#include "wizard/framework/PartUIPackage.h"

class TDataConvertController : public TObject {
 public:
  TDataConvertController();
  ~TDataConvertController() override;
  TDataConvertController(const TDataConvertController&) = delete;
  TDataConvertController& operator=(const TDataConvertController&) = delete;

  // View to model; base: nothing.
  virtual void SaveOptions();
  // Model to view; base: nothing.
  virtual void LoadOptions();
  // Creates View over the package; base: nothing.
  virtual void BindUIPackage(TPartUIPackage* APackage);
  // Hands parts of the package to the sub-controllers (each with
  // SetUIPackage). The base raises "Should inherited InitUIForSubControllers
  // for <class>" when there are sub-controllers: a composite must override.
  virtual void InitUIForSubControllers();
  // The controller's own check; base: true.
  virtual bool Validate();
  // Base: keeps the model. Overrides cast it to their options class and pass
  // its parts on to their sub-controllers.
  virtual void SetModel(TDataConvertModel* AModel);

  // Keeps the package, lets BindUIPackage make the view, routes the view's
  // changes to ViewChanged, then InitUIForSubControllers.
  void SetUIPackage(TPartUIPackage* APackage);
  void ViewChanged(QObject* ASender);
  // Only when OnChange is assigned: Model->Refresh() (when there is a
  // model and RefreshesModel), then OnChange.
  void DoChange(QObject* ASender);
  // A failure anywhere below is logged on "Global" as "Class: <class>.
  // LoadSessionOptions, <message>" and raised again as "Can not load
  // session" (one log line per level).
  void LoadSessionOptions();
  // The same with ".SaveSessionOptions, " and "Can not save session".
  void SaveSessionOptions();
  // The view's Validate, the own Validate, then each sub-controller's
  // ValidateAll; false at the first that fails, the rest not asked.
  bool ValidateAll();
  // SaveSessionOptions, then DoChange without sender.
  void SaveAndNotify();

  // The real class name, as the error texts give it.
  QString ClassName() const;

  TNotifyEvent OnChange;
  // Off where the part's owner refreshes the model itself, once for the
  // whole change (a sample read runs the source's statement).
  bool RefreshesModel = true;
  TPartUIPackage* UIPackage = nullptr;
  TDataConvertModel* Model = nullptr;
  std::unique_ptr<TDataConvertView> View;
  // Not owned: a composite keeps its sub-controllers in fields of its own.
  QList<TDataConvertController*> SubControllers;
};
