#include "wizard/filedest/FileDestUIPackage.h"

#include "wizard/kinds/ConvertSessionObjectFactory.h"

TFileDestUIPackage::TFileDestUIPackage(const QString& AFileType)
    : FilePackage(std::make_unique<TDestFileUIPackage>()),
      ExportPackage(ConvertSessionObjectFactory()->NewFileExportUIPackage(AFileType)) {}

TFileDestUIPackage::~TFileDestUIPackage() = default;

void TFileDestUIPackage::BindForm(QWidget* AForm) {
  FilePackage->BindForm(AForm);
  ExportPackage->BindForm(AForm);
}
