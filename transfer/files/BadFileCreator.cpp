#include "transfer/files/BadFileCreator.h"

#include <QFile>

#include "foundation/FileUtil.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/StringUtil.h"
#include "platform/runtime/Exception.h"
#include "transfer/base/DataReader.h"
#include "transfer/files/FileWriter.h"
#include "transfer/files/TxtWriter.h"

namespace {

void LogFailure(const QString& AWhat, const std::exception& AError) {
  // what() of the one exception class is its message in UTF-8.
  TLog::Global().Debug(AWhat + QString::fromUtf8(AError.what()));
}

}  // namespace

TBadFileCreator::TBadFileCreator() : FWriter(std::make_unique<TTxtWriter>()) {
  FWriter->SetEncoding(FileEncoding::Utf8Bom);
  // A row that fails to be saved must not stay half in the file, nor
  // count as saved while it waits in a buffer.
  FWriter->SetWriteThrough(true);
}

TBadFileCreator::~TBadFileCreator() = default;

void TBadFileCreator::Init(TDataReader* AReader) {
  FReader = AReader;
  FFileName = AReader->BadFileName();
  FWriter->SetDelimiter(QStringLiteral(","));
  FWriter->SetQuote('"');
  FWriter->SetIncludeHeader(AReader->HasHeader());
  FColumnCount = AReader->FieldCount();
  QStringList names;
  for (int i = 0; i < FColumnCount; ++i) names.append(AReader->FieldName(i));
  FWriter->SetFieldNames(names);
  FWriter->SetSourceFieldNames(names);
}

void TBadFileCreator::StartCreate() {
  FRowsWritten = false;
  FFailed = false;
  FLostRows = 0;
  FLostReason.clear();
}

void TBadFileCreator::WriteBadRow() {
  WriteRow([this](int i) {
    if (!FReader) throw Exception("TBadFileCreator: no reader is set");
    return FReader->RowValue(i);
  });
}

void TBadFileCreator::WriteBadValues(const TRowValues& AValues) {
  // A column the writer kept no value for is written empty.
  WriteRow([&AValues](int i) { return i < AValues.size() ? AValues.at(i) : TRowValue(); });
}

void TBadFileCreator::SetFileValue(int AIndex, const TRowValue& AValue) {
  if (AValue.Kind() == TRowValue::TKind::Blob) FWriter->SetValue(AIndex, BytesToHex(AValue.Bytes()));
  else if (AValue.IsBrokenText()) FWriter->SetValueBytes(AIndex, AValue.Bytes());
  else FWriter->SetValue(AIndex, AValue.Text());
}

template <typename ValueAt>
void TBadFileCreator::WriteRow(ValueAt AValueAt) {
  TRowValues values;
  try {
    for (int i = 0; i < FColumnCount; ++i) values.append(AValueAt(i));
  } catch (const std::exception& e) {
    // This row cannot be read for the file; the file itself is fine.
    Lose(QStringLiteral("Write bad file error: "), e);
    return;
  }
  if (!FOpened && !FFailed) CreateFile();
  if (FFailed) {
    ++FLostRows;
    return;
  }
  try {
    FWriter->BeginRow();
    for (int i = 0; i < FColumnCount; ++i) SetFileValue(i, values.at(i));
    FWriter->Write();
    FRowsWritten = true;
  } catch (const std::exception& e) {
    FFailed = true;
    Lose(QStringLiteral("Write bad file error: "), e);
  }
}

void TBadFileCreator::Lose(const QString& AWhat, const std::exception& AError) {
  ++FLostRows;
  if (!FLostReason.isEmpty()) return;
  FLostReason = MessageOf(AError);
  TLog::Global().Error(AWhat + FLostReason);
}

void TBadFileCreator::EndCreate() {
  CloseFile();
  DeleteIfEmpty();
}

void TBadFileCreator::CreateFile() {
  if (FOpened) return;
  FRowsWritten = false;
  try {
    FixFileDir();
    FWriter->SetLiteralFileName(FFileName);
    FWriter->BeforeWork();
    FOpened = true;
  } catch (const std::exception& e) {
    FFailed = true;
    FLostReason = MessageOf(e);
    TLog::Global().Error("Create bad file error: " + FLostReason);
  }
}

void TBadFileCreator::FixFileDir() {
  if (GetFileWriteError(FFileName).isEmpty()) return;
  FFileName = BadFileFolder() + "/" + SafeFileNamePart(FFileName.mid(FFileName.lastIndexOf('/') + 1));
}

void TBadFileCreator::CloseFile() {
  if (!FOpened) return;
  FOpened = false;
  try {
    FWriter->AfterWork();
  } catch (const std::exception& e) {
    LogFailure(QStringLiteral("Close bad file error: "), e);
  }
}

void TBadFileCreator::DeleteIfEmpty() {
  if (!FRowsWritten && !FFileName.isEmpty()) QFile::remove(FFileName);
}
