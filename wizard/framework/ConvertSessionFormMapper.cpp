#include "wizard/framework/ConvertSessionFormMapper.h"

#include "wizard/framework/DataConvertController.h"

void TConvertSessionFormMapper::Add(TDataConvertController* AController) {
  FControllers.append(AController);
}

void TConvertSessionFormMapper::LoadOptions() {
  for (TDataConvertController* controller : FControllers) controller->LoadSessionOptions();
}

void TConvertSessionFormMapper::SaveOptions() {
  for (TDataConvertController* controller : FControllers) controller->SaveSessionOptions();
}

bool TConvertSessionFormMapper::ValidateAll() {
  for (TDataConvertController* controller : FControllers)
    if (!controller->ValidateAll()) return false;
  return true;
}
