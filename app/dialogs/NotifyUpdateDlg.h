#pragma once
// The update check: asks the maker's site which version of the product is
// the latest and says so when the running copy is outdated. It runs once at
// GUI start, at most once a day unless the user turned it off, and on demand
// from the Help menu. The request runs on the UI thread without blocking it;
// the dialog shows once the answer is in. The answer is a version only as
// one to four whole numbers joined by "." (never read in the user's
// locale), and it is offered only when newer than the running version.
// The automatic check shows itself only once the main window's logon,
// launcher and any other modal window are over, stacked over the main
// window; on demand the dialog shows at once, "Checking for updates..."
// until the answer is in. A check that gets no version (no answer, a failed
// status, a redirect away from the site, an answer that is no version, too
// long, or not whole within the waits of WebUtil.h) failed: on demand the
// dialog says so and why; the automatic check shows nothing and writes the
// reason to the debug log.

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class THyperLink;

class TNotifyUpdateDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TNotifyUpdateDlg(QWidget* AOwner = nullptr);

  // The automatic check at GUI start. The caller keeps the dialog while the
  // GUI runs; it shows itself when a newer version is offered. Null when no
  // request was made (the site is off, the user turned reminders off, or
  // the check is not due).
  static std::unique_ptr<TNotifyUpdateDlg> NotifyUpdate();
  // The Help menu's check: shows its dialog over AOwner at once, saying it
  // waits (hourglass) until the answer is in; the dialog frees itself when
  // closed.
  static TNotifyUpdateDlg* CheckUpdate(QWidget* AOwner);

  // False when the automatic check ends without a request.
  bool AutoNotify();
  void ManualCheck();
  // Asks the site; ADone learns whether the answer is a newer version, or
  // why the check failed (AFailure; ANew is then false).
  void IsNewVersion(std::function<void(bool ANew, const QString& AFailure)> ADone);
  // True when the stored day of the last check lies more than 24 hours
  // before now; a missing day is stored as today.
  bool IsCheckDue();
  bool IsChecking() const { return FChecking; }

  // The answer read as a version ("2.6", "2.6.1"; digits and points only,
  // never in a locale's notation) and newer than ARunningVersion ("a.b.c.d").
  static bool IsNewerVersion(const QString& AAnswer, const QString& ARunningVersion);

  // The running version as "major.minor", and the site's answer.
  QString CurrentVersion;
  QString LatestVersion;

  QFrame* Bevel1;
  QLabel* lblHeader;
  QLabel* lblNotify;
  THyperLink* lblLink;
  QCheckBox* chkNotShow;
  QPushButton* btnClose;

 private:
  void CreateControls();
  void chkNotShowClick();
  void btnCloseClick();
  void ShowNewVersion();
  void ShowLatestVersion();
  void ShowCheckFailed(const QString& AReason);
  void ShowChecking();
  void ShowCheckOff();
  void ShowLink(const QString& APath);
  void ShowModal();
  // The automatic notice waits until the main window's logon and launcher
  // are over and no other modal window is up, then shows over the main
  // window: never behind it, nor blocked by another.
  void ShowWhenFree();
  void StoreCheckDate();

  bool FChecking = false;
};
