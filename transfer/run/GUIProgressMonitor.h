#pragma once
// The progress monitor drawn on a page: a bar, a message label with the
// positions and the elapsed and remaining times, a percent label and a
// notify label (blue) for notices. The controls belong to the page; the
// monitor sets each one as it changes and leaves the painting to the
// window's events, which a run on the UI thread lets through (the row loop
// at most every 20 ms), so what changed in between is painted in one go.
// Without controls it only keeps its numbers.

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include "foundation/ProgressMonitor.h"

class TGUIProgressMonitor : public TProgressMonitor {
 public:
  // Keeps the controls (not owned), makes the notify label blue, lets the
  // message and notify labels show their text as hint, sets the unit word to
  // "records" and resets the display.
  void SetControls(QProgressBar* ABar, QLabel* AMessageLabel, QLabel* ANotifyLabel, QLabel* APercentLabel);

  // ATotal -1: the total is unknown and the bar grows with the position.
  void BeginProgress(int ATotal) override;
  // Ignores positions that are not a multiple of the step.
  void Progress(int APosition) override;
  void EndProgress(int APosition) override;
  void Reset() override;
  void SetNotify(const QString& AText) override;
  void SetMessage(const QString& AText) override;
  // The current message, four blanks, then AText.
  void AppendMessage(const QString& AText);
  // Moves the bar, clamped to 0 .. its maximum; with an unknown total the
  // maximum first becomes APosition + 1.
  void SetPosition(int APosition);

  int Total() const { return FTotal; }
  bool TotalUnknown() const { return FTotalUnknown; }
  // The bar's maximum as this monitor counts it (see SetBarMaximum).
  int BarMaximum() const { return FBarMaximum; }
  int BarPosition() const { return FBarPosition; }

 private:
  void SetBarMaximum(int AMaximum);
  void ShowBar();
  void ShowPercent(int APosition);
  double ElapsedMs() const;

  QPointer<QProgressBar> FProgressBar;
  QPointer<QLabel> FMessageLabel;
  QPointer<QLabel> FNotifyLabel;
  QPointer<QLabel> FPercentLabel;
  int FTotal = 0;
  bool FTotalUnknown = false;
  int FBarMaximum = 0;
  int FBarPosition = 0;
};
