#include "foundation/MockProgressMonitor.h"

void TMockProgressMonitor::BeginProgress(int) {}
void TMockProgressMonitor::Progress(int) {}
void TMockProgressMonitor::EndProgress(int) {}
void TMockProgressMonitor::Reset() {}
void TMockProgressMonitor::SetNotify(const QString&) {}
void TMockProgressMonitor::SetMessage(const QString&) {}
