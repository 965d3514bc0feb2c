#pragma once
// The product's session object factory: the four session kinds with their
// extensions, file-dialog filters, recent-list names and section, and the
// classes of the "Table" and "Query" parts. The application object makes
// the one instance and publishes it (SetSessionObjectFactory).

#include "wizard/kinds/ConvertSessionObjectFactory.h"

class TQuenlatSessionObjectFactory : public TConvertSessionObjectFactory {
 public:
  TQuenlatSessionObjectFactory();

  bool UseNullIfColumn() const override;
  // Only for "TableSet"; any other type raises "TQuenlatSessionObjectFactory.
  // <operation> Error SourceType: " (or "DestType: ") + the type.
  std::unique_ptr<TItemMapSourceColumnOptions> NewItemMapSourceColumnOptions(const QString& ASourceType) override;
  std::unique_ptr<TItemMapDestColumnOptions> NewItemMapDestColumnOptions(const QString& ADestType) override;
  std::unique_ptr<TItemMapSourceColumnController> NewItemMapSourceColumnController(const QString& ASourceType) override;
  std::unique_ptr<TItemMapDestColumnController> NewItemMapDestColumnController(const QString& ADestType) override;
  std::unique_ptr<TItemMapFiledsConfigColumnController> NewItemMapFiledsConfigColumnController(const QString& ADestType) override;
  // The source and destination pages of "Table", "Query" and "TableSet";
  // every other pair goes to the base (summary and convert pages).
  std::unique_ptr<TWizardDlg> NewWizardDlg(const QString& AItemType, const QString& ADlgType) override;
  // TTableFieldMapController for a "Table" destination, else the base rule.
  std::unique_ptr<TFieldMapController> NewFieldMapController(const TConvertTypeOptions& AOptions) override;

 protected:
  void RegisterSessionFileTypes() override;
  void RegisterSessionFileSettings() override;
  void RegisterFormClasses() override;
  void RegisterPartClasses() override;
};
