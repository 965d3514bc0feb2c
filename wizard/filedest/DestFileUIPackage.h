#pragma once
// The file controls of a file destination: the file-name edit (optional:
// a page may leave the file to the wizard) and the encoding.

#include <QComboBox>

#include "platform/widgets/FileNameEdit.h"
#include "wizard/framework/PartUIPackage.h"

class TDestFileUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  TFileNameEdit* edtDataFile = nullptr;
  QComboBox* cbbEncoding = nullptr;
};
