#pragma once
// The outputer of a wizard's convert page: the item's progress on the page's
// bar and labels (the rows dealt with: written, skipped or failed), and
// every line in the page's output memo (and the log file when one is set).

#include <QPlainTextEdit>
#include <QPointer>
#include <memory>

#include "transfer/run/ConvertOutputer.h"
#include "transfer/run/GUIProgressMonitor.h"

class TProgressConvertOutputer : public TConvertOutputer {
 public:
  TProgressConvertOutputer();
  ~TProgressConvertOutputer() override;

  // The controls belong to the page; the memo may be absent.
  void SetControls(QProgressBar* ABar, QLabel* AMessageLabel, QLabel* ANotifyLabel, QLabel* APercentLabel,
                   QPlainTextEdit* AOutputMemo);

  // Empties the memo and resets the monitor.
  void Clear() override;
  // A new line of the memo, then the log file line.
  void Output(const QString& AText) override;

  void OnError(TConvertStatus* ASender) override;
  void OnMessage(TConvertStatus* /*ASender*/) override {}
  void OnBegin(TConvertStatus* ASender) override;
  void OnEnd(TConvertStatus* ASender) override;
  void OnProgress(TConvertStatus* ASender) override;

  TGUIProgressMonitor* Monitor() const { return FMonitor.get(); }

 private:
  std::unique_ptr<TGUIProgressMonitor> FMonitor;
  QPointer<QPlainTextEdit> FOutputMemo;
};
