#include "foundation/ProgressMonitor.h"

void TProgressMonitor::SetStep(int AStep) {
  FStep = AStep > 0 ? AStep : 1;
}
