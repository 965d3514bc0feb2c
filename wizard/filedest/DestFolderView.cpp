/*
 * Wraps the folder edit and the encoding combo for the controller. The constructor makes the
 * default folder on disk and shows it before any change is listened for.
 */
#include "wizard/filedest/DestFolderView.h"

#include <QComboBox>

#include "foundation/FileUtil.h"
#include "platform/widgets/FileNameEdit.h"
#include "wizard/filedest/DestFolderOptions.h"
#include "wizard/filedest/DestFolderUIPackage.h"

namespace {

const QString OnChange = QStringLiteral("OnChange");

}  // namespace

TDestFolderView::TDestFolderView(TDestFolderUIPackage& APackage)
    : FolderEdit(APackage.edtDataFolder), EncodingCombo(APackage.cbbEncoding) {
  const QString folder = DefaultExportFolder();
  CreateNestedDirs(folder);
  // Filled before the events are registered, so the starting folder is not reported as a change.
  FolderEdit->SetFileName(folder);
  RegisterChangeEvent(FolderEdit, OnChange);
  RegisterChangeEvent(EncodingCombo, OnChange);
}

QString TDestFolderView::GetFolder() const {
  return FolderEdit->FileName();
}

void TDestFolderView::SetFolder(const QString& AName) {
  FolderEdit->SetFileName(AName);
}

QString TDestFolderView::GetEncoding() const {
  return EncodingCombo->currentText();
}

void TDestFolderView::SelectEncoding(const QString& AName) {
  // An unlisted name gives index -1, which leaves the combo without a selection.
  EncodingCombo->setCurrentIndex(EncodingCombo->findText(AName, Qt::MatchFixedString));
}
