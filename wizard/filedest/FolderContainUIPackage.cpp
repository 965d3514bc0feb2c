#include "wizard/filedest/FolderContainUIPackage.h"

#include "wizard/kinds/ConvertSessionObjectFactory.h"

TFolderContainUIPackage::TFolderContainUIPackage(const QString& AFileType)
    : FolderPackage(std::make_unique<TDestFolderUIPackage>()),
      ExportPackage(ConvertSessionObjectFactory()->NewFileExportUIPackage(AFileType)) {}

TFolderContainUIPackage::~TFolderContainUIPackage() = default;

void TFolderContainUIPackage::BindForm(QWidget* AForm) {
  FolderPackage->BindForm(AForm);
  ExportPackage->BindForm(AForm);
}
