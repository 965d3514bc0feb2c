#pragma once
// The file controls of a file destination: the file-name edit (which a page
// may lack) and the encoding combo box. Both report their changes; a fill by
// the controller does not echo.
//
// The file type chooses the edit's default extension and filter ("txt",
// "csv", "tsv", "sql", "xls (excel)", "xlsx (excel 2007)", "html", "xml",
// "sql loader file", compared in lower case; any other type gives its lower
// case as the extension and leaves the filter).

#include <QString>

#include "wizard/framework/DataConvertView.h"

class QComboBox;
class TDestFileUIPackage;
class TFileNameEdit;

class TDestFileView : public TDataConvertView {
 public:
  explicit TDestFileView(TDestFileUIPackage& APackage);

  // "" without a file edit.
  QString GetFileName() const;
  void SetFileName(const QString& AName);
  QString GetEncoding() const;
  // The item equal to AName without regard to case; none when not listed.
  void SelectEncoding(const QString& AName);

  // Without a file edit: valid. An empty name: "Please input data file
  // name."; a name that is neither an existing file nor writable: "Can not
  // create data file "<name>" : <error>". Each moves the focus to the edit.
  bool Validate() override;
  // A name with an extension takes the type's extension.
  void SetFileType(const QString& AType);
  // AName made a file name ("*", "\", "/", "|" as "_", double quotes gone,
  // lower case) in the folder of the current name (else the documents
  // folder), with the default extension.
  QString ProposedFileName(const QString& AName) const;
  // The proposed name into the edit.
  void ProposeFileName(const QString& AName);

  TFileNameEdit* const FileEdit;
  QComboBox* const EncodingCombo;
};
