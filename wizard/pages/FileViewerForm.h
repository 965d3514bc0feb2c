#pragma once
// A modal window that shows one file as text ("File"), highlighted by its
// extension: ".xml" as XML, ".json" as JavaScript, ".sql" as SQL, ".ini" as
// INI, ".bat" and ".sh" as a batch script (any letter case), any other
// plain. A file with a byte-order mark is read in its encoding, any other
// as UTF-8.

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QSyntaxHighlighter;

class TFileViewerForm : public QDialog {
  Q_OBJECT

 public:
  explicit TFileViewerForm(QWidget* AParent = nullptr);

  // LoadFile, then the window shown modally.
  void ViewFile(const QString& AFileName);
  // The caption becomes the file name, the editor its highlighter and text.
  // Raises "Can not open file <name>: <error>" when it cannot be read.
  void LoadFile(const QString& AFileName);
  // The highlighter working on the editor; null for none.
  QSyntaxHighlighter* ActiveHighlighter() const;

  QPlainTextEdit* edtFileContent;
  QSyntaxHighlighter* synJS;
  QSyntaxHighlighter* synXML;
  QSyntaxHighlighter* synBat;
  QSyntaxHighlighter* synSQL;
  QSyntaxHighlighter* synINI;
};
