#include "wizard/framework/DataConvertController.h"

#include <exception>
#include <typeinfo>

#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/runtime/Exception.h"

namespace {

// Runs AStep; any failure is logged with the controller's class and the
// operation, and replaced by AFailure.
template <typename TStep>
void RunLogged(const TDataConvertController& AController, const char* AOperation, const char* AFailure,
               TStep&& AStep) {
  QString message;
  try {
    AStep();
    return;
  } catch (const std::exception& e) {
    message = MessageOf(e);
  } catch (...) {
    message = QStringLiteral("unknown error");
  }
  TLog::Global().Error("Class: " + AController.ClassName() + "." + QLatin1String(AOperation) + ", " + message);
  throw Exception(QString::fromLatin1(AFailure));
}

}  // namespace

TDataConvertController::TDataConvertController() = default;
TDataConvertController::~TDataConvertController() = default;

void TDataConvertController::SaveOptions() {}
void TDataConvertController::LoadOptions() {}
void TDataConvertController::BindUIPackage(TPartUIPackage*) {}

void TDataConvertController::InitUIForSubControllers() {
  if (!SubControllers.isEmpty()) throw Exception("Should inherited InitUIForSubControllers for " + ClassName());
}

bool TDataConvertController::Validate() { return true; }

void TDataConvertController::SetModel(TDataConvertModel* AModel) { Model = AModel; }

void TDataConvertController::SetUIPackage(TPartUIPackage* APackage) {
  UIPackage = APackage;
  BindUIPackage(APackage);
  if (View) View->OnViewChange = [this](QObject* ASender) { ViewChanged(ASender); };
  InitUIForSubControllers();
}

void TDataConvertController::ViewChanged(QObject* ASender) {
  SaveOptions();
  DoChange(ASender);
}

void TDataConvertController::DoChange(QObject* ASender) {
  if (!OnChange) return;
  if (Model && RefreshesModel) Model->Refresh();
  // A copy: the handler may reassign OnChange while it runs.
  const TNotifyEvent handler = OnChange;
  handler(ASender);
}

void TDataConvertController::LoadSessionOptions() {
  RunLogged(*this, "LoadSessionOptions", "Can not load session", [this] {
    LoadOptions();
    for (TDataConvertController* sub : SubControllers) sub->LoadSessionOptions();
  });
}

void TDataConvertController::SaveSessionOptions() {
  RunLogged(*this, "SaveSessionOptions", "Can not save session", [this] {
    for (TDataConvertController* sub : SubControllers) sub->SaveSessionOptions();
    SaveOptions();
  });
}

bool TDataConvertController::ValidateAll() {
  if (View && !View->Validate()) return false;
  if (!Validate()) return false;
  for (TDataConvertController* sub : SubControllers)
    if (!sub->ValidateAll()) return false;
  return true;
}

void TDataConvertController::SaveAndNotify() {
  SaveSessionOptions();
  DoChange(nullptr);
}

QString TDataConvertController::ClassName() const { return ClassNameOf(typeid(*this)); }
