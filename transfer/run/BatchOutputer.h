#pragma once
// A sink of the per-item results of a many-item run. The session executor
// starts it, gives it the item count, then for each item: BeginItem, the
// result, the rows (not for a failed item) and the destination's name; at
// the end the total rows.

#include <QString>

#include "platform/runtime/Object.h"

class TBatchOutputer : public TObject {
 public:
  // The results an item can have.
  static const QString ResultSuccess;  // "Success"
  static const QString ResultPartly;   // "Partly"
  static const QString ResultFailed;   // "Failed"

  virtual void BeginItem(const QString& AItemName) = 0;
  // AResult is one of the three results above.
  virtual void SetResult(const QString& AResult) = 0;
  virtual void SetRows(int ACount) = 0;
  virtual void SetTarget(const QString& ATargetName) = 0;
  virtual void Start() = 0;
  virtual void SetItemCount(int ACount) = 0;
  virtual void SetTotalRows(int ACount) = 0;
  virtual void ShowMessage(const QString& AText) = 0;
};
