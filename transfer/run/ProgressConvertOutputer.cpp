#include "transfer/run/ProgressConvertOutputer.h"

#include <QPlainTextEdit>
#include <algorithm>

#include "foundation/TimeUtil.h"
#include "platform/runtime/SystemInfo.h"

namespace {

// About a hundred display updates per item: every row of a small item, every
// hundredth row of a large one.
int ProgressStep(int ATotalRows) {
  if (ATotalRows < 100) return 1;
  if (ATotalRows > 10000) return 100;
  return (ATotalRows + 99) / 100;
}

// The bar follows every row dealt with, so a run whose rows were skipped as
// duplicates or failed still ends full; a failure of the item's end counts
// without a row of its own.
int BarPosition(const TConvertStatus& AStatus) {
  const int done = AStatus.DoneRows();
  return AStatus.TotalRows > 0 ? std::min(done, AStatus.TotalRows) : done;
}

}  // namespace

TProgressConvertOutputer::TProgressConvertOutputer() : FMonitor(std::make_unique<TGUIProgressMonitor>()) {}

TProgressConvertOutputer::~TProgressConvertOutputer() = default;

void TProgressConvertOutputer::SetControls(QProgressBar* ABar, QLabel* AMessageLabel, QLabel* ANotifyLabel,
                                           QLabel* APercentLabel, QPlainTextEdit* AOutputMemo) {
  FMonitor->SetControls(ABar, AMessageLabel, ANotifyLabel, APercentLabel);
  FOutputMemo = AOutputMemo;
}

void TProgressConvertOutputer::Clear() {
  if (FOutputMemo) FOutputMemo->clear();
  FMonitor->Reset();
}

void TProgressConvertOutputer::Output(const QString& AText) {
  if (FOutputMemo) {
    // Error texts carry CR LF between their statement and message; the memo
    // takes them as line breaks.
    QString text = AText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    FOutputMemo->appendPlainText(text);
  }
  TConvertOutputer::Output(AText);
}

void TProgressConvertOutputer::OnError(TConvertStatus* ASender) {
  Output(ASender->ErrorText);
}

void TProgressConvertOutputer::OnBegin(TConvertStatus* ASender) {
  FMonitor->StartTick = SystemInfo::TickCount();
  FMonitor->BeginProgress(ASender->TotalRows);
  FMonitor->SetStep(ProgressStep(ASender->TotalRows));
  FMonitor->Progress(0);
}

void TProgressConvertOutputer::OnProgress(TConvertStatus* ASender) {
  FMonitor->Progress(BarPosition(*ASender));
}

void TProgressConvertOutputer::OnEnd(TConvertStatus* ASender) {
  // The total may have been corrected to the rows actually moved.
  FMonitor->BeginProgress(ASender->TotalRows);
  FMonitor->EndProgress(BarPosition(*ASender));

  QString line = QString::number(ASender->ConvertedRows) + " records" + ",    Elapsed: " +
                 MillisecondsToText(qint64(ASender->Elapsed()));
  if (!ASender->SourceDesc.isEmpty() && !ASender->TargetDesc.isEmpty())
    line += ".    " + ASender->SourceDesc + ",    " + ASender->TargetDesc;
  line += ".    " + ASender->CountsText(QStringLiteral("    "));
  FMonitor->SetMessage(line);
  Output(line);

  QString notify;
  if (!ASender->ErrorText.isEmpty()) notify = "Error, please see log.    ";
  if (!ASender->Message.isEmpty()) notify += ASender->Message;
  if (!notify.isEmpty()) FMonitor->SetNotify(notify);
}
