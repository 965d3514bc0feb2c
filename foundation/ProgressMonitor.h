#pragma once
// The sink that long operations report their progress to. Whoever begins the
// work sets StartTick; the window-bound monitor draws a bar with elapsed and
// remaining times, other monitors may ignore everything.

#include <QString>

#include "platform/runtime/Object.h"

class TProgressMonitor : public TObject {
 public:
  // The tick count in milliseconds (SystemInfo::TickCount) when the work began.
  double StartTick = 0;
  // The unit shown after positions ("records" for conversions).
  QString UnitWord;

  // Report interval in positions; never below 1.
  int Step() const { return FStep; }
  // A step of 0 (or less) is stored as 1.
  void SetStep(int AStep);

  // The work has AMax positions; -1 when the total cannot be told.
  virtual void BeginProgress(int AMax) = 0;
  virtual void Progress(int APosition) = 0;
  // The final position.
  virtual void EndProgress(int APosition) = 0;
  // Clears the display.
  virtual void Reset() = 0;
  virtual void SetNotify(const QString& AText) = 0;
  virtual void SetMessage(const QString& AText) = 0;

 private:
  int FStep = 1;
};
