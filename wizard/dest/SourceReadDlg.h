#pragma once
// The window a long read of the source shows while the destination page
// waits for it (the rows New Table chooses the column types by): what is
// read and how far, on a bar, and Stop. While a TSourceReadDlg lives, such
// a read reports to it and lets the windows process their events (a
// TServerWaitScope and a TReadProgressScope); the window shows, modal to
// the application, only once a read goes on past its first slice, so a
// small table opens none.

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class TReadProgressScope;
class TServerWaitScope;

class TSourceReadDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TSourceReadDlg(QWidget* AParent = nullptr);
  ~TSourceReadDlg() override;

  // Stop was pressed (or the window closed) during the read.
  bool Stopped() const { return FStopped; }

  QLabel* lblProgress;
  QProgressBar* pbProgress;
  QPushButton* btnStop;

 protected:
  void reject() override;

 private:
  void Report(const QString& AText, qint64 ARead, qint64 ATotal);

  bool FStopped = false;
  int FReports = 0;
  std::unique_ptr<TServerWaitScope> FWaits;
  std::unique_ptr<TReadProgressScope> FProgress;
};
