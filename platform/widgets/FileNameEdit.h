#pragma once
// A file-name edit: a line edit with a browse button that opens the file
// dialog on the edit's folder with the edit's filter. Filters are written
// the classic way, "Description|*.a;*.b" (pairs separated by "|").
// TDirectoryEdit is the same edit over folders.

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

class TFileNameEdit : public QWidget {
  Q_OBJECT

 public:
  explicit TFileNameEdit(QWidget* parent = nullptr);

  QString FileName() const;
  void SetFileName(const QString& fileName);
  // The caption of the label beside it, as the name a screen reader gives
  // the edit, which takes the focus, and its browse button ("Browse
  // <caption>"); a label's buddy link reaches neither of them.
  void SetCaption(const QString& caption);
  // Without a leading dot ("db"); added to a chosen name that has none.
  QString DefaultExt;
  QString Filter;
  // The browse button asks for a file to write (it need not exist yet).
  bool SaveDialog = false;
  // The save dialog asks before an existing file is chosen; off for a file
  // that is appended to, never replaced.
  bool ConfirmOverwrite = true;
  // The browse button asks for a folder.
  bool FolderDialog = false;

  QLineEdit* Edit() const { return FEdit; }
  QToolButton* BrowseButton() const { return FBrowse; }

 signals:
  void FileNameChanged(const QString& fileName);

 private:
  void Browse();

  QLineEdit* FEdit;
  QToolButton* FBrowse;
};

class TDirectoryEdit : public TFileNameEdit {
  Q_OBJECT

 public:
  explicit TDirectoryEdit(QWidget* parent = nullptr) : TFileNameEdit(parent) { FolderDialog = true; }
};

// "SQLite DB Files (*.db,*.db3)|*.db;*.db3" as a Qt name filter:
// "SQLite DB Files (*.db *.db3)" (the description's own pattern list gives
// way to the patterns); several pairs become several lines.
QString FileDialogNameFilter(const QString& classicFilter);
