#pragma once
// The outputer of a command-line run: every line into the log file with its
// time stamp and no level tag; an item's end writes its source and
// destination descriptions and a count line.

#include "transfer/run/ConvertOutputer.h"

class TLogConvertOutputer : public TConvertOutputer {
 public:
  TLogConvertOutputer() = default;
  explicit TLogConvertOutputer(const QString& ALogFile) { SetOutputFile(ALogFile); }

  void OnError(TConvertStatus* ASender) override;
  void OnMessage(TConvertStatus* ASender) override;
  void OnBegin(TConvertStatus* /*ASender*/) override {}
  void OnEnd(TConvertStatus* ASender) override;
  void OnProgress(TConvertStatus* /*ASender*/) override {}
};
