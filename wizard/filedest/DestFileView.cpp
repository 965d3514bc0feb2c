/*
 * Wraps the file-name edit and the encoding combo for the controller. SetFileType sets the edit's
 * default extension, which ProposedFileName then appends, so the type has to be set before a name
 * is proposed. The file edit may be null, and the methods that use it check for that; the combo is
 * used without a check.
 */
#include "wizard/filedest/DestFileView.h"

#include <QComboBox>
#include <QFileInfo>

#include "foundation/FileUtil.h"
#include "foundation/SystemUtil.h"
#include "platform/runtime/SysUtils.h"
#include "platform/widgets/FileNameEdit.h"
#include "wizard/filedest/DestFileUIPackage.h"

namespace {

const QString OnChange = QStringLiteral("OnChange");

struct TFileTypeInfo {
  const char* Type;  // in lower case
  const char* Ext;
  const char* Filter;
};

// A type needs a row when its extension differs from its own name, as "sql loader file" gives
// "ctl", or when it has a filter of its own.
const TFileTypeInfo FileTypes[] = {
    {"txt", "txt", "Text file (*.txt)|*.txt"},
    {"csv", "csv", "CSV file (*.csv)|*.csv"},
    {"tsv", "tsv", "TSV file (*.tsv)|*.tsv"},
    {"sql", "sql", "Sql file (*.sql)|*.sql"},
    {"xls (excel)", "xls", "Excel file (*.xls)|*.xls"},
    {"xlsx (excel 2007)", "xlsx", "Excel 2007 file (*.xlsx)|*.xlsx"},
    {"html", "html", "Html file (*.html)|*.html"},
    {"xml", "xml", "Xml file (*.xml)|*.xml"},
    {"sql loader file", "ctl", "Control file (*.ctl)|*.ctl"},
};

}  // namespace

TDestFileView::TDestFileView(TDestFileUIPackage& APackage)
    : FileEdit(APackage.edtDataFile), EncodingCombo(APackage.cbbEncoding) {
  if (FileEdit) RegisterChangeEvent(FileEdit, OnChange);
  RegisterChangeEvent(EncodingCombo, OnChange);
}

QString TDestFileView::GetFileName() const {
  return FileEdit ? FileEdit->FileName() : QString();
}

void TDestFileView::SetFileName(const QString& AName) {
  if (FileEdit) FileEdit->SetFileName(AName);
}

QString TDestFileView::GetEncoding() const {
  return EncodingCombo->currentText();
}

void TDestFileView::SelectEncoding(const QString& AName) {
  // For an unlisted name findText gives -1, which clears the selection, so GetEncoding no longer
  // returns the previous choice.
  EncodingCombo->setCurrentIndex(EncodingCombo->findText(AName, Qt::MatchFixedString));
}

bool TDestFileView::Validate() {
  if (!FileEdit) return true;
  const QString name = GetFileName();
  if (name.isEmpty()) return RejectInput(FileEdit, QStringLiteral("Please input data file name."));
  // An existing file is accepted here without the write test; GetFileWriteError is asked only
  // about names that are not yet a file.
  if (QFileInfo(name).isFile()) return true;
  const QString error = GetFileWriteError(name);
  if (error.isEmpty()) return true;
  return RejectInput(FileEdit, "Can not create data file \"" + name + "\" : " + error);
}

void TDestFileView::SetFileType(const QString& AType) {
  if (!FileEdit) return;
  const QString type = LowerCase(AType);
  // Set before the search so that a type without a row keeps its lower-case name as the extension;
  // a row found below replaces it.
  FileEdit->DefaultExt = type;
  for (const TFileTypeInfo& info : FileTypes)
    if (type == QLatin1String(info.Type)) {
      FileEdit->DefaultExt = QString::fromLatin1(info.Ext);
      FileEdit->Filter = QString::fromLatin1(info.Filter);
    }
  const QString name = GetFileName();
  const QString ext = ExtractFileExt(name);
  // The extension found includes its dot: "query.txt" loses four characters and, with the default
  // "csv", becomes "query.csv". A name without an extension stays as it is.
  if (!ext.isEmpty()) SetFileName(name.left(name.size() - ext.size()) + "." + FileEdit->DefaultExt);
}

QString TDestFileView::ProposedFileName(const QString& AName) const {
  QString name = AName;
  for (const QChar c : {QChar('*'), QChar('\\'), QChar('/'), QChar('|')}) name.replace(c, '_');
  name = LowerCase(name.remove('"'));
  const QString current = GetFileName();
  // Only a name with a "/" counts as having a folder; a bare "query.csv" or an empty edit leads to
  // the documents folder.
  const QString folder = current.contains('/') ? QFileInfo(current).path() : GetMyDocumentsDir();
  // With the default "csv", the name "Orders/All" comes out as "orders_all.csv".
  if (FileEdit && !FileEdit->DefaultExt.isEmpty()) name += "." + FileEdit->DefaultExt;
  return JoinFileToFolder(folder, name);
}

void TDestFileView::ProposeFileName(const QString& AName) {
  if (FileEdit) SetFileName(ProposedFileName(AName));
}
