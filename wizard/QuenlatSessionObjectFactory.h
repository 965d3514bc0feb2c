#pragma once
// The product's session object factory: the four session kinds with their
// extensions, file-dialog filters, recent-list names and section, and the
// classes of the "Table" and "Query" parts. The application object makes
// the one instance and publishes it (SetSessionObjectFactory).

#include "wizard/ConvertSessionObjectFactory.h"

class TQuenlatSessionObjectFactory : public TConvertSessionObjectFactory {
 public:
  TQuenlatSessionObjectFactory();

  bool UseNullIfColumn() const override;

 protected:
  void RegisterSessionFileTypes() override;
  void RegisterSessionFileSettings() override;
  void RegisterFormClasses() override;
  void RegisterPartClasses() override;
};
