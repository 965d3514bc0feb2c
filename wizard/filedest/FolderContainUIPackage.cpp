#include "wizard/filedest/FolderContainUIPackage.h"

#include "wizard/framework/ConvertPartFactory.h"

TFolderContainUIPackage::TFolderContainUIPackage(const QString& AFileType)
    : FolderPackage(std::make_unique<TDestFolderUIPackage>()),
      ExportPackage(ConvertPartFactory()->NewFileExportUIPackage(AFileType)) {}

TFolderContainUIPackage::~TFolderContainUIPackage() = default;

void TFolderContainUIPackage::BindForm(QWidget* AForm) {
  FolderPackage->BindForm(AForm);
  ExportPackage->BindForm(AForm);
}
