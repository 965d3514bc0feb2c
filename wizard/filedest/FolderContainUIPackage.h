#pragma once
// The controls of a folder container: the folder part, and the export part
// of the file type (made by the session object factory for the type), both
// on one page.

#include <QString>
#include <memory>

#include "wizard/filedest/DestFolderUIPackage.h"

class TFolderContainUIPackage : public TPartUIPackage {
 public:
  explicit TFolderContainUIPackage(const QString& AFileType);
  ~TFolderContainUIPackage() override;

  void BindForm(QWidget* AForm) override;

  const std::unique_ptr<TDestFolderUIPackage> FolderPackage;
  const std::unique_ptr<TPartUIPackage> ExportPackage;
};
