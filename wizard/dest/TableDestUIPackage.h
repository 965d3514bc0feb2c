#pragma once
// The controls of a table destination: the schema and the table controls
// on one page.

#include <memory>

#include "wizard/dest/DestSchemaUIPackage.h"
#include "wizard/dest/DestTableUIPackage.h"

class TTableDestUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override {
    SchemaPackage->BindForm(AForm);
    TablePackage->BindForm(AForm);
  }

  const std::unique_ptr<TDestSchemaUIPackage> SchemaPackage = std::make_unique<TDestSchemaUIPackage>();
  const std::unique_ptr<TDestTableUIPackage> TablePackage = std::make_unique<TDestTableUIPackage>();
};
