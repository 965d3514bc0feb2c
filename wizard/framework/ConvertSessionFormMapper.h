#pragma once
// The flat list of a wizard's page controllers, in the order they were
// added: loads, saves and validates them all.

#include <QList>

#include "platform/runtime/Object.h"

class TDataConvertController;

class TConvertSessionFormMapper : public TObject {
 public:
  // Not owned.
  void Add(TDataConvertController* AController);
  // Every controller shows its model's values.
  void LoadOptions();
  // Every controller's view into its model.
  void SaveOptions();
  // False at the first controller that fails; the rest are not asked.
  bool ValidateAll();

  const QList<TDataConvertController*>& Controllers() const { return FControllers; }

 private:
  QList<TDataConvertController*> FControllers;
};
