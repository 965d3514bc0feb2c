#pragma once
// The "Sql Message" window: the result of a run (an error in red) above the
// SQL text that was run.

#include <QDialog>

class QLabel;
class QPushButton;
class TSqlEditor;

class TSqlMessageForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSqlMessageForm(QWidget* parent = nullptr);

  void SetSql(const QString& text);
  void SetMessage(const QString& text, bool isError);

  QLabel* txtMessage;
  TSqlEditor* edtSql;
  QPushButton* btnClose;

 private:
  void btnCloseClick();
};
