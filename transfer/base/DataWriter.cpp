#include "transfer/base/DataWriter.h"

#include "platform/runtime/SysUtils.h"

QString TConnectionLoss::Text() const {
  QString message = Trim(Message);
  if (message.endsWith('.')) message.chop(1);
  QString text = "The connection to the destination was lost: " + message + ".";
  const QString landed = Trim(LastLanded);
  if (Unknown == 0) {
    if (landed.isEmpty()) text += QStringLiteral(" No row of this item landed.");
    else text += " The last row that landed is " + landed + "; no later row was written.";
    if (OldRowsKept) text += QStringLiteral(" The table keeps the rows it held before.");
    return text;
  }
  text += landed.isEmpty() ? QStringLiteral(" No row of this item is known to have landed; whether the ")
                           : " The last row known to have landed is " + landed + "; whether the ";
  text += QString::number(Unknown) + " rows from " + Trim(FirstUnknown) + " to " + Trim(LastUnknown) +
          " landed is unknown (" + UnknownReason + "). No later row was written.";
  if (OldRowsKeptUnlessLanded)
    text += QStringLiteral(" If they did not land, the table keeps the rows it held before.");
  return text;
}

QString TDataWriter::TakenBackText(bool AEmptying) {
  return AEmptying ? QStringLiteral("Nothing of this item landed: its rows and the emptying of the table are taken "
                                    "back, so the table keeps the rows it held before.")
                   : QStringLiteral("Nothing of this item landed: its rows are taken back.");
}

void TDataWriter::SetValue(int /*AIndex*/, const QString& /*AValue*/) {}

void TDataWriter::SetRowValue(int AIndex, const TRowValue& AValue) {
  SetValue(AIndex, AValue.Text());
}

QString TDataWriter::Desc() {
  return QStringLiteral("");
}

bool TDataWriter::NeedInitBySourceTableStruct() {
  return true;
}

void TDataWriter::InitBySourceTableStruct(TTableStruct* /*ASourceStruct*/) {}

bool TDataWriter::NeedReadSourceSample() {
  return false;
}

void TDataWriter::ReadSourceSample(const QList<QStringList>& /*ARows*/) {}

QString TDataWriter::Description() {
  return QStringLiteral("DataWriter class ") + ClassNameOf(typeid(*this)) + QStringLiteral("\r\n Desc: ") + Desc();
}

int TDataWriter::FieldCount() {
  return int(FieldNames().size());
}
