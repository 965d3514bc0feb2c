#pragma once
// The controls of a table source: the schema and the table controls on one
// page. When the part serves an item of a source set, the set chooses the
// schema and the table, so both combos are disabled and "Show Views" is
// hidden.

#include <memory>

#include "wizard/source/SourceSchemaUIPackage.h"
#include "wizard/source/SourceTableUIPackage.h"
#include "wizard/source/SourceUIPackage.h"

class TTableSourceUIPackage : public TSourceUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  const std::unique_ptr<TSourceSchemaUIPackage> SchemaPackage = std::make_unique<TSourceSchemaUIPackage>();
  const std::unique_ptr<TSourceTableUIPackage> TablePackage = std::make_unique<TSourceTableUIPackage>();
};
