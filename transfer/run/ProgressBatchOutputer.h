#pragma once
// Per-item results of a many-item run shown as one overall progress: done
// items against the item count, in the set's plural noun ("tables"), with
// elapsed and remaining times. A failed item does not count as done.

#include <memory>

#include "transfer/run/BatchOutputer.h"
#include "transfer/run/GUIProgressMonitor.h"

class TProgressBatchOutputer : public TBatchOutputer {
 public:
  TProgressBatchOutputer();
  ~TProgressBatchOutputer() override;

  // The controls belong to the page; AItemsWord is the unit of the positions.
  void SetControls(QProgressBar* ABar, QLabel* AMessageLabel, QLabel* ANotifyLabel, QLabel* APercentLabel,
                   const QString& AItemsWord);

  void BeginItem(const QString& AItemName) override;
  void SetResult(const QString& AResult) override;
  void SetRows(int ACount) override;
  void SetTarget(const QString& ATargetName) override;
  void Start() override;
  void SetItemCount(int ACount) override;
  // Appends "Total Records: <count>" to the message.
  void SetTotalRows(int ACount) override;
  // The text becomes the notify text.
  void ShowMessage(const QString& AText) override;

  TGUIProgressMonitor* Monitor() const { return FMonitor.get(); }
  const QString& ItemName() const { return FItemName; }
  const QString& TargetName() const { return FTargetName; }
  int DoneCount() const { return FDoneCount; }
  int Rows() const { return FRows; }
  int ItemCount() const { return FItemCount; }

 private:
  // Shows the done count once the item has both its name and its target.
  void Update();

  QString FItemName;
  QString FTargetName;
  int FDoneCount = 0;
  int FRows = 0;
  int FItemCount = 0;
  std::unique_ptr<TGUIProgressMonitor> FMonitor;
};
