#pragma once
// What a session's UI package asks of the session object factory: the
// packages of the parts that depend on the conversion kind. The session
// object factory implements it and hands itself to the packages it makes.

#include <memory>

#include "transfer/options/ConvertTypeOptions.h"
#include "wizard/framework/PartUIPackage.h"
#include "wizard/itemmap/ItemMapUIPackage.h"
#include "wizard/run/ConvertExecuteUIPackage.h"

class TUIPackagePartFactory {
 public:
  virtual ~TUIPackagePartFactory() = default;

  virtual std::unique_ptr<TPartUIPackage> NewSourceAreaUIPackage(const TConvertTypeOptions& AOptions) = 0;
  virtual std::unique_ptr<TPartUIPackage> NewDestAreaUIPackage(const TConvertTypeOptions& AOptions) = 0;
  virtual std::unique_ptr<TItemMapUIPackage> NewItemMapUIPackage(const TConvertTypeOptions& AOptions) = 0;
  virtual std::unique_ptr<TPartUIPackage> NewFieldMapUIPackage(const TConvertTypeOptions& AOptions) = 0;
  virtual std::unique_ptr<TPartUIPackage> NewPreviewUIPackage(const TConvertTypeOptions& AOptions) = 0;
  virtual std::unique_ptr<TConvertExecuteUIPackage> NewExecuteUIPackage(const TConvertTypeOptions& AOptions) = 0;
};
