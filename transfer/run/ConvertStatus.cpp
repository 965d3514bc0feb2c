#include "transfer/run/ConvertStatus.h"

#include <QStringList>

#include "platform/runtime/SystemInfo.h"

double TConvertStatus::Elapsed() const {
  // Unsigned 32-bit difference, so a tick counter that wrapped during the
  // item still gives the right span.
  return double(quint32(SystemInfo::TickCount() - quint32(StartTick)));
}

void TConvertStatus::DoBegin() {
  ConvertedRows = 0;
  PendingRows = 0;
  ErrorCount = 0;
  SkippedRows = 0;
  UnmatchedRows = 0;
  ChangedValues = 0;
  UnknownRows = 0;
  TakenBackRows = 0;
  LostRows = 0;
  Message.clear();
  LastMessage.clear();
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

void TConvertStatus::AddMessage(const QString& AText) {
  LastMessage = AText;
  Message = Message.isEmpty() ? AText : Message + "\r\n" + AText;
  DoMessage();
}

void TConvertStatus::DoProgress() {
  Fire(OnProgress);
}

void TConvertStatus::FixTotalRows() {
  const int moved = ConvertedRows + SkippedRows + UnmatchedRows;
  if (TotalRows != moved && ErrorCount == 0) TotalRows = moved;
}

QString TConvertStatus::SkippedRowsText(int ACount) {
  return QString::number(ACount) + " rows skipped as duplicates.";
}

QString TConvertStatus::ChangedValuesText(int ACount) {
  return QString::number(ACount) + " values changed by the server.";
}

QString TConvertStatus::CountsText(const QString& ASeparator) const {
  QStringList counts;
  if (ErrorCount > 0) counts.append(QString::number(ErrorCount) + " rows can not convert.");
  if (LostRows > 0)
    counts.append(QString::number(LostRows) + " rejected rows are lost: the rejected-rows file could not take them.");
  if (SkippedRows > 0) counts.append(SkippedRowsText(SkippedRows));
  if (UnmatchedRows > 0) counts.append(QString::number(UnmatchedRows) + " rows matched no row of the destination.");
  if (UnknownRows > 0) counts.append(QString::number(UnknownRows) + " rows may or may not have been written.");
  if (TakenBackRows > 0) counts.append(QString::number(TakenBackRows) + " rows were taken back.");
  if (ChangedValues > 0) counts.append(ChangedValuesText(ChangedValues));
  return counts.join(ASeparator);
}

void TConvertStatus::Fire(const TStatusEvent& AEvent) {
  if (AEvent) AEvent(this);
}
