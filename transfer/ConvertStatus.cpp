#include "transfer/ConvertStatus.h"

#include "platform/SystemInfo.h"

double TConvertStatus::Elapsed() const {
  // Unsigned 32-bit difference, so a tick counter that wrapped during the
  // item still gives the right span.
  return double(quint32(SystemInfo::TickCount() - quint32(StartTick)));
}

void TConvertStatus::DoBegin() {
  ConvertedRows = 0;
  ErrorCount = 0;
  Message.clear();
  ErrorText.clear();
  StartTick = SystemInfo::TickCount();
  Fire(OnBegin);
}

void TConvertStatus::DoEnd() {
  EndTick = SystemInfo::TickCount();
  Fire(OnEnd);
}

void TConvertStatus::DoError() {
  Fire(OnError);
}

void TConvertStatus::DoMessage() {
  Fire(OnMessage);
}

void TConvertStatus::DoProgress() {
  Fire(OnProgress);
}

void TConvertStatus::FixTotalRows() {
  if (TotalRows != ConvertedRows && ErrorCount == 0) TotalRows = ConvertedRows;
}

void TConvertStatus::Fire(const TStatusEvent& AEvent) {
  if (AEvent) AEvent(this);
}
