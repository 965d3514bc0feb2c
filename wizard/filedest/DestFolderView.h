#pragma once
// The folder controls of a folder container: the folder edit, which starts
// at "<Documents>/export_tables" (made when missing), and the encoding combo
// box. Both report their changes; a fill by the controller does not echo.

#include <QString>

#include "wizard/framework/DataConvertView.h"

class QComboBox;
class TDestFolderUIPackage;
class TDirectoryEdit;

class TDestFolderView : public TDataConvertView {
 public:
  explicit TDestFolderView(TDestFolderUIPackage& APackage);

  QString GetFolder() const;
  void SetFolder(const QString& AName);
  QString GetEncoding() const;
  // The item equal to AName without regard to case; none when not listed.
  void SelectEncoding(const QString& AName);

  TDirectoryEdit* const FolderEdit;
  QComboBox* const EncodingCombo;
};
