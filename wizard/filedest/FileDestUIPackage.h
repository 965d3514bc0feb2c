#pragma once
// The controls of a file destination: the file part, and the export part
// of the file type (made by the session object factory for the type), both
// on one page.

#include <QString>
#include <memory>

#include "wizard/filedest/DestFileUIPackage.h"

class TFileDestUIPackage : public TPartUIPackage {
 public:
  explicit TFileDestUIPackage(const QString& AFileType);
  ~TFileDestUIPackage() override;

  void BindForm(QWidget* AForm) override;

  const std::unique_ptr<TDestFileUIPackage> FilePackage;
  const std::unique_ptr<TPartUIPackage> ExportPackage;
};
