#include "transfer/run/LogConvertOutputer.h"

#include "foundation/TimeUtil.h"

void TLogConvertOutputer::OnError(TConvertStatus* ASender) {
  Output(ASender->ErrorText);
}

void TLogConvertOutputer::OnMessage(TConvertStatus* ASender) {
  Output(ASender->LastMessage);
}

void TLogConvertOutputer::OnEnd(TConvertStatus* ASender) {
  if (!ASender->SourceDesc.isEmpty() && !ASender->TargetDesc.isEmpty()) {
    Output(ASender->SourceDesc);
    Output(ASender->TargetDesc);
  }
  QString line = QString::number(ASender->ConvertedRows) + " records" + "    Elapsed: " +
                 MillisecondsToText(qint64(ASender->Elapsed()));
  const QString counts = ASender->CountsText(QStringLiteral("  "));
  if (!counts.isEmpty()) line += ".  " + counts;
  Output(line);
}
