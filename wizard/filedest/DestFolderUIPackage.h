#pragma once
// The folder controls of a folder container: the folder edit and the
// encoding of the files.

#include <QComboBox>

#include "platform/widgets/FileNameEdit.h"
#include "wizard/framework/PartUIPackage.h"

class TDestFolderUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  TDirectoryEdit* edtDataFolder = nullptr;
  QComboBox* cbbEncoding = nullptr;
};
