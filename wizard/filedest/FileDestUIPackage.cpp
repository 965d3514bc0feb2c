#include "wizard/filedest/FileDestUIPackage.h"

#include "wizard/framework/ConvertPartFactory.h"

TFileDestUIPackage::TFileDestUIPackage(const QString& AFileType)
    : FilePackage(std::make_unique<TDestFileUIPackage>()),
      ExportPackage(ConvertPartFactory()->NewFileExportUIPackage(AFileType)) {}

TFileDestUIPackage::~TFileDestUIPackage() = default;

void TFileDestUIPackage::BindForm(QWidget* AForm) {
  FilePackage->BindForm(AForm);
  ExportPackage->BindForm(AForm);
}
