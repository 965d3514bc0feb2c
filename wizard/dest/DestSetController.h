#pragma once
// The base of the destination-set controllers: the destination item type,
// the set's options and the source set it follows.

#include <QString>

#include "wizard/framework/DataConvertController.h"

class TDestSetOptions;
class TSourceSetOptions;

class TDestSetController : public TDataConvertController {
 public:
  explicit TDestSetController(const QString& ADestType) : DestType(ADestType) {}

  // The model must be a TDestSetOptions.
  void SetModel(TDataConvertModel* AModel) override;
  // Not owned.
  virtual void SetSourceSetOptions(TSourceSetOptions* AOptions) { SourceSetOptions = AOptions; }
  virtual void SourceChanged() = 0;
  // Shows what the run wrote.
  virtual void ViewResult() = 0;

  const QString DestType;
  TSourceSetOptions* SourceSetOptions = nullptr;
  TDestSetOptions* Options = nullptr;
};
