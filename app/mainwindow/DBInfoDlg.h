#pragma once
// "Database Information": the database type and server version of both
// sides (a side that is not connected shows nothing), and Copy.

#include <QDialog>

class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QToolButton;
class TDBObjectFactory;

class TDBInfoDlg : public QDialog {
  Q_OBJECT

 public:
  // The sides shown; not owned (null: not shown).
  TDBInfoDlg(const TDBObjectFactory* ASource, const TDBObjectFactory* ATarget, QWidget* parent = nullptr);
  // The process's two sides.
  explicit TDBInfoDlg(QWidget* parent = nullptr);

  // The memo's text as shown, every line ended by CR LF.
  QString InfoText() const;

  QToolBar* tlbInfo;
  QToolButton* btnClose;
  QToolButton* btnCopy;
  QTabWidget* pgcInfo;
  QPlainTextEdit* memInfo;
  QPlainTextEdit* memHide;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillInfo();
  void CopyInfo();

  const TDBObjectFactory* FSource;
  const TDBObjectFactory* FTarget;
};
