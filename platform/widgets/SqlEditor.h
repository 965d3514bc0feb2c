#pragma once
// A plain-text editor for SQL: a fixed-width font (Courier New where the
// system has it) and highlighting of keywords, string literals, quoted names,
// numbers and comments.

#include <QPlainTextEdit>
#include <QStringList>

class TSqlEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TSqlEditor(QWidget* parent = nullptr);

  // The text as lines, as a line list of the editor holds them.
  QStringList Lines() const;
  void SetLines(const QStringList& lines);
};
