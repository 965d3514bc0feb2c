#include "transfer/run/GridDataConverter.h"

#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/base/DataReader.h"
#include "transfer/files/BadFileCreator.h"
#include "transfer/session/ConvertItem.h"

namespace {

// Write failures are logged at debug level while fewer rows of the item
// have failed.
constexpr int MaxDebugLoggedWriteErrors = 20;

void Debug(const QString& text) {
  TLog::Global().Debug(text);
}

// Longer values are shown cut in a row's error text; the rejected-rows file
// holds them whole.
constexpr int MaxShownValueLength = 1000;

QString ShownValue(const QString& AValue) {
  return AValue.size() <= MaxShownValueLength ? AValue : AValue.left(MaxShownValueLength) + "...";
}

// "Write Data Error, at: <position>" CR LF, then one line per column with
// the value trimmed and the length of the value itself in characters (the
// blanks the line does not show may be what the destination refused).
template <typename ValueAt>
QString WriteErrorText(const QString& APositionText, int AColumnCount, ValueAt valueAt) {
  QString text = "Write Data Error, at: " + APositionText + "\r\n";
  for (int i = 0; i < AColumnCount; ++i) {
    const QString value = valueAt(i);
    text += "Col: " + QString::number(i) + "  Value: " + ShownValue(Trim(value)) +
            "  Length: " + QString::number(value.toUcs4().size()) + "\r\n";
  }
  return text;
}

}  // namespace

void TGridDataConverter::Init() {
  // Nothing of the previous item may be closed again when this one fails early.
  FDataReader = nullptr;
  FDataWriter = nullptr;
  FBadFileCreator = nullptr;
  FColumnCount = 0;
  FLost = false;
  FTakenBack.clear();
  FNotLanded = 0;
  FNoticesDone = false;
  FRefusedRows = 0;
  FRefusedPosition.clear();
  if (!FConvertItem) throw Exception("TGridDataConverter.Init: no convert item is set.");

  Debug("TGridDataConverter.Init ConvertItem.Prepare");
  FConvertItem->Prepare();
  Debug("TGridDataConverter.Init DataReader");
  FDataReader = FConvertItem->DataReader();
  Debug("TGridDataConverter.Init DataWriter");
  FDataWriter = FConvertItem->DataWriter();
  if (!FDataReader || !FDataWriter)
    throw Exception(QStringLiteral("TGridDataConverter.Init: the convert item has no ") +
                    (FDataReader ? "data writer." : "data reader."));
  Debug("TGridDataConverter.Init BadFileCreator");
  FBadFileCreator = FConvertItem->BadFileCreator();
  ErrorsToAllow = FConvertItem->ErrorsToAllow();
  Status()->SourceDesc = FDataReader->Desc();
  Status()->TargetDesc = FDataWriter->Desc();
  Debug("TGridDataConverter.SetupNeedDebugOnRecordLevel: -1");
  Debug("TGridDataConverter.Init DataReader.Open");
  // The source's rows are read while the writer works on those before them.
  FDataReader->SetReadAhead(true);
  FDataReader->Open();
  Debug("TGridDataConverter.Init ConvertItem.DoAfterDataReaderOpen");
  FConvertItem->DoAfterDataReaderOpen();
  Debug("TGridDataConverter.Init BadFileCreator.StartCreate");
  if (FBadFileCreator) FBadFileCreator->StartCreate();
  FColumnCount = FDataReader->FieldCount();
  // A shared destination keeps the statements its first item built.
  if (OpensDest()) FDataWriter->SetSourceFieldCount(FColumnCount);
  FDataWriter->SetWriteErrorHandler(this);
  FDataWriter->SetEmptiedTables(&FEmptiedTables);
}

void TGridDataConverter::StartConvert() {
  FChangesLogged = 0;
  TIterativeConverter::StartConvert();
  try {
    if (OpensDest()) {
      Debug("TGridDataConverter.StartConvert DataWriter.BeforeWork");
      // A writer left open by an earlier run starts again from here.
      FOpenWriter = nullptr;
      FDataWriter->BeforeWork();
      FOpenWriter = FDataWriter;
      OutputWriterNotes();
    }
    Debug("TGridDataConverter.StartConvert DataReader.GotoIndex");
    if (!FDataReader->IsCountUnknown() && FDataReader->RecordCount() > 0) FDataReader->GotoIndex(1);
    Debug("TGridDataConverter.StartConvert Done");
  } catch (const std::exception& e) {
    const QString message = MessageOf(e);
    HandleError(message);
    throw Exception(message);
  }
}

void TGridDataConverter::EndConvert() {
  TConvertStatus* status = Status();
  const int errorsBefore = status->ErrorCount;
  QString cutShort;  // why an item that lands whole goes back
  try {
    if (LandsWhole()) {
      // A stopped item goes back as it is; any other is answered whole
      // first, so that every row refused counts.
      if (!CutShort()) FDataWriter->SendUncommitted();
      CountConvertedRows();
      if (CutShort() && IsStopped())
        cutShort = QStringLiteral("The run was stopped before the item's last row.");
      else if (CutShort() || ErrorsOverAllowed())
        cutShort = "More rows failed than the " + QString::number(ErrorsToAllow) + " allowed.";
    }
    if (cutShort.isEmpty()) SendItemRows();
    Debug("TGridDataConverter.EndConvert Done");
  } catch (const std::exception& e) {
    if (FLost) throw Exception(FLoss.Text());
    if (!FTakenBack.isEmpty()) {
      TakeBackItem();
      throw Exception(FTakenBack);
    }
    // The writer's last rows did not land: the item must not end as a
    // success, and it still gets its end-of-item report.
    if (status->ErrorCount == errorsBefore) ++status->ErrorCount;
    CountConvertedRows();
    HandleError(MessageOf(e));
  }
  if (!cutShort.isEmpty()) throw Exception(cutShort + " " + TakeBackItem());
  OutputWriterNotes();
  ReportItemNotices();
  TIterativeConverter::EndConvert();
  // Rows in neither the table nor the file: the item did not do its work.
  if (status->LostRows > 0) throw Exception(LostRowsText());
}

void TGridDataConverter::FailConvert() {
  if (LandsWhole()) {
    // Nothing of a failed item lands.
    if (ItemBegan()) TakeBackItem();
  } else if (ItemBegan() && FOpenWriter && FOpenWriter == FDataWriter) {
    // The rows read before the failure are written and charged to the item.
    const bool lostBefore = FLost;
    try {
      SendItemRows();
    } catch (const std::exception& e) {
      HandleError(FLost && !lostBefore ? FLoss.Text() : MessageOf(e));
    }
  }
  if (ItemBegan() && !FNoticesDone) {
    ReportItemNotices();
    if (Status()->LostRows > 0) HandleError(LostRowsText());
  }
  TIterativeConverter::FailConvert();
}

void TGridDataConverter::SendItemRows() {
  // Whatever the writer tells on the way, the count follows it.
  struct TRecount {
    TGridDataConverter& Converter;
    ~TRecount() { Converter.CountConvertedRows(); }
  } recount{*this};
  if (ClosesDest()) {
    Debug("TGridDataConverter.EndConvert DataWriter.AfterWork");
    CloseDest();
  } else {
    // The next item writes on; what this one handed over is answered now.
    Debug("TGridDataConverter.EndConvert DataWriter.SendPending");
    FDataWriter->SendPending();
  }
}

bool TGridDataConverter::LandsWhole() const {
  return FOpenWriter && FOpenWriter == FDataWriter && FDataWriter->LandsItemsWhole();
}

QString TGridDataConverter::TakeBackItem() {
  // A lost connection took the transaction, and the loss told what landed.
  if (FLost) return QString();
  bool emptying = false;
  try {
    emptying = FDataWriter->TakeBack();
  } catch (const std::exception& e) {
    TLog::Global().Error("TGridDataConverter: the item could not be taken back: " + MessageOf(e));
  }
  // Nothing of the item landed: every row it handed over that neither
  // failed nor went nowhere else was taken back.
  TConvertStatus* status = Status();
  const int taken = std::max(0, FinishedIndex() - status->ErrorCount - status->SkippedRows - status->UnmatchedRows -
                                    FNotLanded);
  FNotLanded += taken;
  status->TakenBackRows += taken;
  if (emptying) {
    // Closed without a commit; the next item that writes opens it anew.
    Debug("TGridDataConverter.TakeBackItem DataWriter.AfterWork");
    try {
      CloseDest();
    } catch (const std::exception& e) {
      TLog::Global().Error("TGridDataConverter.TakeBackItem DataWriter.AfterWork: " + MessageOf(e));
    }
  }
  CountConvertedRows();
  return TDataWriter::TakenBackText(emptying);
}

void TGridDataConverter::OutputWriterNotes() {
  for (const QString& note : FDataWriter->TakeNotes()) {
    TLog::Global().Info(note);
    Status()->AddMessage(note);
  }
}

void TGridDataConverter::ReportItemNotices() {
  if (FNoticesDone) return;
  FNoticesDone = true;
  ReportUnloggedChanges();
  if (!FBadFileCreator) return;
  if (FBadFileCreator->RowsWritten()) {
    // Each refused row was named where it failed; the notice names the one
    // row, or tells how many.
    const QString refused = FRefusedRows == 1 ? Trim(FRefusedPosition) + " was refused."
                                              : QString::number(FRefusedRows) + " rows were refused.";
    ReportError(refused + " Please see the Bad File: " + FBadFileCreator->FileName() + ".");
  }
  Status()->LostRows = FBadFileCreator->LostRows();
}

QString TGridDataConverter::LostRowsText() const {
  return QString::number(Status()->LostRows) + " rejected rows could not be saved to the rejected-rows file " +
         FBadFileCreator->FileName() + ": " + FBadFileCreator->LostReason();
}

void TGridDataConverter::Finish() {
  // An item that failed after its destination was opened still closes it
  // when nothing after it will: its own rows are sent and reported with it.
  if (FOpenWriter && FOpenWriter == FDataWriter && ClosesDest()) {
    try {
      CloseDest();
    } catch (const std::exception& e) {
      TLog::Global().Error("TGridDataConverter.Finish DataWriter.AfterWork: " + MessageOf(e));
    }
  }
  if (FDataWriter) {
    FDataWriter->SetWriteErrorHandler(nullptr);
    FDataWriter->SetEmptiedTables(nullptr);
  }
  if (FBadFileCreator) FBadFileCreator->EndCreate();
  if (FDataReader) FDataReader->Close();
}

bool TGridDataConverter::HasNext() {
  try {
    return FDataReader->HasNext();
  } catch (const std::exception& e) {
    ReadFailed(e);
  }
}

void TGridDataConverter::Next() {
  try {
    FDataReader->Next();
  } catch (const std::exception& e) {
    ReadFailed(e);
  }
}

void TGridDataConverter::ReadFailed(const std::exception& AError) {
  QString failure = Trim(MessageOf(AError));
  if (!failure.endsWith('.')) failure += '.';
  if (LandsWhole()) throw Exception(failure + " " + TakeBackItem());
  // The rows read before are sent now, so that the failure can tell which
  // of them landed.
  TConvertStatus* status = Status();
  const int errorsBefore = status->ErrorCount;
  try {
    if (FOpenWriter && FOpenWriter == FDataWriter) SendItemRows();
  } catch (const std::exception& e) {
    if (FLost) throw Exception(failure + " " + FLoss.Text());
    if (status->ErrorCount == errorsBefore) ++status->ErrorCount;
    CountConvertedRows();
    HandleError(MessageOf(e));
  }
  const int read = FinishedIndex();
  if (read <= 0) throw Exception(failure + " No row of this item was read before it.");
  const QString last = Trim(FDataReader->PositionTextOf(read));
  if (status->ConvertedRows == read)
    throw Exception(failure + " The last row that landed is " + last + "; no later row was read.");
  throw Exception(failure + " The rows up to " + last +
                  " were read and handed over; the counts above tell which of them did not land. No later row "
                  "was read.");
}

int TGridDataConverter::CurrentIndex() {
  return FDataReader ? FDataReader->RowIndex() : 0;
}

int TGridDataConverter::PendingRows() {
  return FDataWriter ? FDataWriter->PendingRows() : 0;
}

bool TGridDataConverter::IsAllRows() {
  return FDataReader->IsCountUnknown() || Status()->TotalRows == -1;
}

void TGridDataConverter::CalcTotalRows() {
  Status()->TotalRows = FDataReader->RecordCount();
  Debug("CalcTotalRows: " + QString::number(Status()->TotalRows));
}

void TGridDataConverter::ConvertOneRecord() {
  if (FRowsToRefuse) {
    const auto refused = FRowsToRefuse->constFind(CurrentRowIndex());
    if (refused != FRowsToRefuse->cend()) {
      LogWriteFailure(FDataReader->PositionText(), *refused);
      WriteDataError(*refused);
      return;
    }
  }
  FDataWriter->BeginRow();
  for (int i = 0; i < FColumnCount; ++i) {
    TRowValue value;
    try {
      value = FDataReader->FilteredRowValue(i);
    } catch (const std::exception& e) {
      Debug("TGridDataConverter.ConvertOneRecord DataReader.FilteredValue(" + QString::number(i) + ")");
      ReadDataError(MessageOf(e));
      return;
    }
    try {
      FDataWriter->SetRowValue(i, value);
    } catch (const std::exception& e) {
      Debug("TGridDataConverter.ConvertOneRecord DataWriter.SetValue(" + QString::number(i) + ")");
      SetValueError(MessageOf(e), i, value.Text());
      return;
    }
  }
  try {
    FInWrite = true;
    FDataWriter->Write();
    FInWrite = false;
  } catch (const std::exception& e) {
    FInWrite = false;
    // The item ends here; the rows after it would fail for the same reason.
    if (FLost) throw Exception(FLoss.Text());
    if (!FTakenBack.isEmpty()) throw Exception(FTakenBack);
    const QString message = MessageOf(e);
    LogWriteFailure(FDataReader->PositionText(), message);
    WriteDataError(message);
  }
}

void TGridDataConverter::ReadDataError(const QString& AMessage) {
  ++Status()->ErrorCount;
  AddError("Read Data Error, at: " + FDataReader->PositionText(), AMessage);
}

void TGridDataConverter::CountRefusal(const QString& APositionText) {
  ++FRefusedRows;
  FRefusedPosition = APositionText;
}

void TGridDataConverter::SetValueError(const QString& AMessage, int AIndex, const QString& AValue) {
  ++Status()->ErrorCount;
  CountRefusal(FDataReader->PositionText());
  if (FBadFileCreator) FBadFileCreator->WriteBadRow();
  AddError("Set Value Error, at " + FDataReader->PositionText() + ", Col: " + QString::number(AIndex) + " [" +
               FDataReader->FieldName(AIndex) + "]" + ", Value: " + ShownValue(AValue),
           AMessage);
}

void TGridDataConverter::WriteDataError(const QString& AMessage) {
  ++Status()->ErrorCount;
  CountRefusal(FDataReader->PositionText());
  if (FBadFileCreator) FBadFileCreator->WriteBadRow();
  AddError(WriteErrorText(FDataReader->PositionText(), FColumnCount, [this](int i) { return FDataReader->Value(i); }),
           AMessage);
}

void TGridDataConverter::LogWriteFailure(const QString& APositionText, const QString& AMessage) {
  const int failed = Status()->ErrorCount;
  if (failed < MaxDebugLoggedWriteErrors)
    Debug("TGridDataConverter.ConvertOneRecord DataWriter.Write " + APositionText + ": " + AMessage);
  else if (failed == MaxDebugLoggedWriteErrors)
    Debug("TGridDataConverter.ConvertOneRecord DataWriter.Write Error Count>20");
}

bool TGridDataConverter::OpensDest() const {
  return !FConvertItem->SharedDest() || FConvertItem->IsFirstItem() || FOpenWriter != FDataWriter;
}

bool TGridDataConverter::ClosesDest() const {
  return !FConvertItem->SharedDest() || FConvertItem->IsLastItem();
}

void TGridDataConverter::CloseDest() {
  TDataWriter* writer = std::exchange(FOpenWriter, nullptr);
  if (writer) writer->AfterWork();
}

void TGridDataConverter::EndRun() {
  if (FConvertItem) FConvertItem->EndRun();
  FEmptiedTables.clear();
  if (!FOpenWriter) return;
  Debug("TGridDataConverter.EndRun DataWriter.AfterWork");
  CloseDest();
}

int TGridDataConverter::CurrentRowIndex() {
  return FDataReader ? FDataReader->RowIndex() : 0;
}

QString TGridDataConverter::PositionTextOf(int ARowIndex) {
  return FDataReader ? FDataReader->PositionTextOf(ARowIndex) : QString();
}

void TGridDataConverter::DeferredWriteError(const QString& APositionText, const TRowValues& AValues,
                                            const QString& AMessage) {
  LogWriteFailure(APositionText, AMessage);
  ++Status()->ErrorCount;
  CountRefusal(APositionText);
  if (FBadFileCreator) FBadFileCreator->WriteBadValues(AValues);
  AddError(WriteErrorText(APositionText, int(AValues.size()), [&AValues](int i) { return AValues.at(i).Text(); }),
           AMessage);
}

void TGridDataConverter::DuplicateRowsSkipped(int ACount) {
  if (ACount <= 0) return;
  Status()->SkippedRows += ACount;
}

void TGridDataConverter::ValueChanged(const QString& APositionText, const QString& AServerText) {
  TConvertStatus* status = Status();
  ++status->ChangedValues;
  // Every one: a table without transactions keeps the changed value, and
  // only its line tells which row and column to look at.
  ++FChangesLogged;
  const QString text = "Value Changed, at: " + APositionText + "\r\n" + AServerText;
  TLog::Global().Info(text);
  status->AddMessage(text);
}

void TGridDataConverter::UnlistedValuesChanged(int ACount) {
  Status()->ChangedValues += ACount;
}

void TGridDataConverter::RowsUnmatched(int ACount) {
  if (ACount <= 0) return;
  Status()->UnmatchedRows += ACount;
}

void TGridDataConverter::ConnectionLost(const TConnectionLoss& ALoss) {
  FLost = true;
  FLoss = ALoss;
  Status()->UnknownRows += ALoss.Unknown;
  // The row being handed over is not among the rows looped over yet.
  FNotLanded += ALoss.NotWritten + ALoss.Unknown - (FInWrite ? 1 : 0);
}

void TGridDataConverter::ItemTakenBack(const QString& AMessage) {
  FTakenBack = AMessage;
}

void TGridDataConverter::ReportUnloggedChanges() {
  TConvertStatus* status = Status();
  const int unlogged = status->ChangedValues - FChangesLogged;
  if (unlogged <= 0) return;
  const QString text = QString::number(unlogged) + " more values changed by the server are not logged one by one.";
  TLog::Global().Info(text);
  status->AddMessage(text);
}
