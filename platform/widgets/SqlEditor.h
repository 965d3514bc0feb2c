#pragma once
// A plain-text editor for SQL: a fixed-width font (Courier New where the
// system has it) and highlighting of keywords, string literals, quoted names,
// numbers and comments.
//
// Keys as in code editors: Tab indents (the lines of a selection, else to
// the next indent stop), Shift+Tab takes an indent back, and Ctrl+Tab or
// Ctrl+Shift+Tab move the focus to the next or previous control, also
// where an MDI area would take Ctrl+Tab to switch its windows.

#include <QPlainTextEdit>
#include <QStringList>

class TSqlEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TSqlEditor(QWidget* parent = nullptr);
  ~TSqlEditor() override;

  static constexpr int IndentWidth = 4;

  // The text as lines, as a line list of the editor holds them.
  QStringList Lines() const;
  void SetLines(const QStringList& lines);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Sees Ctrl+Tab before an MDI area's own filter does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Indent();
  void Unindent();
  void SelectLines(int AFirst, int ALast);
};
