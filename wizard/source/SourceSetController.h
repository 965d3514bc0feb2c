#pragma once
// The base of the source-set controllers: the set's source type, its
// options and the source part that shows an item.

#include <QString>

#include "wizard/framework/DataConvertController.h"

class TSourceController;
class TSourceSetOptions;

class TSourceSetController : public TDataConvertController {
 public:
  explicit TSourceSetController(const QString& ASourceType) : SourceType(ASourceType) {}

  // The model must be a TSourceSetOptions.
  void SetModel(TDataConvertModel* AModel) override;
  // Shows the item name in the source part, when the set has one.
  void SetItemName(const QString& AName);

  const QString SourceType;
  TSourceSetOptions* Options = nullptr;
  // Set by the subclasses; not owned here.
  TSourceController* SourceController = nullptr;
};
