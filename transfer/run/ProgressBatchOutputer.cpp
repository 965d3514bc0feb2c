#include "transfer/run/ProgressBatchOutputer.h"

#include "platform/runtime/SystemInfo.h"

TProgressBatchOutputer::TProgressBatchOutputer() : FMonitor(std::make_unique<TGUIProgressMonitor>()) {}

TProgressBatchOutputer::~TProgressBatchOutputer() = default;

void TProgressBatchOutputer::SetControls(QProgressBar* ABar, QLabel* AMessageLabel, QLabel* ANotifyLabel,
                                         QLabel* APercentLabel, const QString& AItemsWord) {
  FMonitor->SetControls(ABar, AMessageLabel, ANotifyLabel, APercentLabel);
  FMonitor->UnitWord = AItemsWord;
  FMonitor->SetStep(1);
}

void TProgressBatchOutputer::Start() {
  FMonitor->Reset();
  FMonitor->StartTick = SystemInfo::TickCount();
  FItemName.clear();
  FTargetName.clear();
  FDoneCount = 0;
  FRows = 0;
}

void TProgressBatchOutputer::SetItemCount(int ACount) {
  FMonitor->BeginProgress(ACount);
  FItemCount = ACount;
}

void TProgressBatchOutputer::BeginItem(const QString& AItemName) {
  FItemName = AItemName;
  FTargetName.clear();
  FRows = 0;
}

void TProgressBatchOutputer::SetResult(const QString& AResult) {
  if (AResult != ResultFailed) ++FDoneCount;
  Update();
}

void TProgressBatchOutputer::SetRows(int ACount) {
  FRows = ACount;
  Update();
}

void TProgressBatchOutputer::SetTarget(const QString& ATargetName) {
  FTargetName = ATargetName;
  Update();
}

void TProgressBatchOutputer::SetTotalRows(int ACount) {
  FMonitor->AppendMessage("Total Records: " + QString::number(ACount));
}

void TProgressBatchOutputer::ShowMessage(const QString& AText) {
  FMonitor->SetNotify(AText);
}

void TProgressBatchOutputer::Update() {
  if (!FItemName.isEmpty() && !FTargetName.isEmpty()) FMonitor->Progress(FDoneCount);
}
