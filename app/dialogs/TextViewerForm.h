#pragma once
// A modal window that shows one text read-only ("Text").

#include <QDialog>
#include <QPlainTextEdit>

class TTextViewerForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTextViewerForm(QWidget* parent = nullptr);
  // Puts the text into the memo and shows the viewer modally.
  void ShowText(const QString& AText);

  QPlainTextEdit* memLog;
};
