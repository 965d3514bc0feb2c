#pragma once
// The base of the convert pages: the last page of a wizard, which runs the
// conversion and shows its progress. Its buttons are Back, Stop, Close
// ("Close wizard and see import results"), Save Session and View; the wizard
// decides what Stop, Save Session, View and the close check do through the
// events. Between BeginRun and EndRun the page is in its run state: only
// Stop is enabled, and the page refuses to close (close box, Escape) until
// the run has ended or Stop was pressed, so a run never goes on unseen.
// Escape and the close box close as Close does: the close check first.

#include <functional>

#include "wizard/pages/WizardDlg.h"

class QLabel;
class QProgressBar;

class TConvertDlg : public TWizardDlg {
  Q_OBJECT

 public:
  using TCanCloseEvent = std::function<void(QObject* ASender, bool& ACanClose)>;

  // Run state: Back, Close, Save Session and View off, Stop on.
  virtual void BeginRun();
  // Idle state: the reverse.
  virtual void EndRun();
  bool Running() const { return FRunning; }

  // OnStop (whose run writes "Stopped" into the output), then Close
  // enabled.
  void btnStopClick();
  void btnSaveConfigClick();
  void btnViewClick();
  // Closes the page when OnCanClose allows it (allowed when unassigned).
  void btnCloseClick();
  // Escape: Close, while Close is enabled.
  void reject() override;

  TNotifyEvent OnStop;
  TNotifyEvent OnSaveSession;
  TCanCloseEvent OnCanClose;
  TNotifyEvent OnView;

  QPushButton* btnStop;
  QPushButton* btnClose;
  QPushButton* btnSaveConfig;
  QPushButton* btnView;

 protected:
  explicit TConvertDlg(QWidget* AOwner);
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  void SetRunState(bool ARunning);

  // The close check said yes to the close under way.
  bool CanClose();

  bool FRunning = false;
  bool FStopPressed = false;
  bool FCloseChecked = false;
};
