#pragma once
// A progress monitor that shows nothing, for work that runs without a window
// (a file source's download while a session loads).

#include "foundation/ProgressMonitor.h"

class TMockProgressMonitor : public TProgressMonitor {
 public:
  void BeginProgress(int AMax) override;
  void Progress(int APosition) override;
  void EndProgress(int APosition) override;
  void Reset() override;
  void SetNotify(const QString& AText) override;
  void SetMessage(const QString& AText) override;
};
