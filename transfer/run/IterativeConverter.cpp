#include "transfer/run/IterativeConverter.h"

#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/runtime/Exception.h"

namespace {

// Pending window events are processed at most this often, so a fast loop
// does not spend its time repainting.
constexpr qint64 ProcessEventsIntervalMs = 20;
// Row errors logged at error level per item.
constexpr int MaxLoggedErrors = 5;
// Row errors told to the outputers one by one per item.
constexpr int MaxToldErrors = 100;

}  // namespace

TIterativeConverter::TIterativeConverter() : FStatus(std::make_unique<TConvertStatus>()) {}

TIterativeConverter::~TIterativeConverter() {
  Stop();
}

bool TIterativeConverter::Execute() {
  FBegan = false;
  FEnded = false;
  try {
    Init();
    StartConvert();
    ConvertLoop();
    EndConvert();
  } catch (...) {
    // The failure that ended the item is the one to report, not one of the
    // clean-up after it.
    try {
      FailConvert();
    } catch (const std::exception& e) {
      TLog::Global().Debug("TIterativeConverter.FailConvert after a failure: " + MessageOf(e));
    }
    try {
      Finish();
    } catch (const std::exception& e) {
      TLog::Global().Debug("TIterativeConverter.Finish after a failure: " + MessageOf(e));
    }
    throw;
  }
  Finish();
  return true;
}

void TIterativeConverter::Stop() {
  FStopped = true;
}

void TIterativeConverter::StartConvert() {
  FStopped = false;
  FCutShort = false;
  FErrorLogCount = 0;
  FErrorsTold = 0;
  FLastRowIndex = 0;
  FFinishedIndex = 0;
  CalcTotalRows();
  FStatus->DoBegin();
  FBegan = true;
  FSinceEvents.start();
}

void TIterativeConverter::EndConvert() {
  if (!FStopped) FStatus->FixTotalRows();
  FEnded = true;
  FStatus->DoEnd();
}

void TIterativeConverter::FailConvert() {
  if (!FBegan || FEnded) return;
  FEnded = true;
  FStatus->DoEnd();
}

bool TIterativeConverter::IsAllRows() {
  return FStatus->TotalRows == -1;
}

void TIterativeConverter::ConvertLoop() {
  FLoopCount = 0;
  for (;;) {
    FCurrentStep = QStringLiteral("HasNext");
    if (!HasNext() || ShouldStop()) break;
    FCurrentStep = QStringLiteral("ConvertOneRecord");
    FLastRowIndex = CurrentIndex();
    ConvertOneRecord();
    FCurrentStep = QStringLiteral("DoAfterConvertOneRecord");
    DoAfterConvertOneRecord();
    FCurrentStep = QStringLiteral("Next");
    Next();
    ++FLoopCount;
  }
}

bool TIterativeConverter::ShouldStop() {
  if (FStopped || MaxErrorsExceeded()) {
    FCutShort = true;
    return true;
  }
  return RowLimitReached();
}

bool TIterativeConverter::ErrorsOverAllowed() const {
  return ErrorsToAllow > 0 && FStatus->ErrorCount > ErrorsToAllow;
}

bool TIterativeConverter::MaxErrorsExceeded() {
  if (!ErrorsOverAllowed()) return false;
  const QString text = "Maxinum error count (" + QString::number(ErrorsToAllow) + ") exceeded. ";
  TLog::Global().Info(text);
  FStatus->AddMessage(text);
  return true;
}

bool TIterativeConverter::RowLimitReached() {
  return !IsAllRows() && FStatus->TotalRows < CurrentIndex();
}

void TIterativeConverter::CountConvertedRows() {
  FStatus->PendingRows = PendingRows();
  FStatus->ConvertedRows = std::max(0, FFinishedIndex - FStatus->ErrorCount - FStatus->SkippedRows -
                                           FStatus->UnmatchedRows - FStatus->PendingRows - NotLandedRows());
}

void TIterativeConverter::DoAfterConvertOneRecord() {
  FFinishedIndex = CurrentIndex();
  CountConvertedRows();
  FStatus->DoProgress();
  if (FProcessEvents && FSinceEvents.hasExpired(ProcessEventsIntervalMs)) {
    FProcessEvents();
    FSinceEvents.start();
  }
}

void TIterativeConverter::HandleError(const QString& AMessage) {
  // Past the loop the reader stands one beyond the last row.
  const int row = FLastRowIndex > 0 ? FLastRowIndex : CurrentIndex();
  FStatus->ErrorText = "On record index " + QString::number(row) + ", " + AMessage;
  FStatus->DoError();
  TLog::Global().Error(AMessage);
}

void TIterativeConverter::ReportError(const QString& AText) {
  FStatus->ErrorText = AText;
  FStatus->DoError();
  TLog::Global().Error(AText);
}

void TIterativeConverter::AddError(const QString& AText, const QString& AMessage) {
  LogError(AText, AMessage);
  if (FErrorsTold > MaxToldErrors) return;
  if (FErrorsTold++ == MaxToldErrors) {
    FStatus->ErrorText = "More than " + QString::number(MaxToldErrors) +
                         " rows of this item failed: the later ones are counted, not listed.";
  } else {
    FStatus->ErrorText = AText + "\r\n" + AMessage;
  }
  FStatus->DoError();
}

void TIterativeConverter::LogError(const QString& /*AText*/, const QString& AMessage) {
  if (FErrorLogCount >= MaxLoggedErrors) return;
  TLog::Global().Error(AMessage);
  ++FErrorLogCount;
}

