#include "wizard/filedest/FileExportOptions.h"

#include "foundation/StringList.h"
#include "transfer/files/FileWriter.h"
#include "transfer/write/TableStruct.h"
#include "wizard/filedest/FileDateFormatMatcher.h"

TFileExportOptions::TFileExportOptions() : TableStruct(std::make_unique<TTableStruct>()) {}

TFileExportOptions::~TFileExportOptions() = default;

void TFileExportOptions::FreeWriter() {
  FWriter.reset();
}

void TFileExportOptions::SetWriter(std::unique_ptr<TFileWriter> AWriter) {
  FWriter = std::move(AWriter);
}

void TFileExportOptions::SetFields(const TStringList& AFieldNames, const TStringList& ADateFormats,
                                   const TStringList& ANullIfValues, const TStringList& AKeyFields) {
  TableStruct->SetFieldNames(AFieldNames.Items());
  TableStruct->DateFormats.Clear();
  for (int i = 0; i < ADateFormats.Count(); ++i)
    TableStruct->DateFormats.SetValue(ADateFormats.Names(i), ADateFormats.ValueFromIndex(i));
  TableStruct->NullIfValues.Clear();
  for (int i = 0; i < ANullIfValues.Count(); ++i)
    TableStruct->NullIfValues.SetValue(ANullIfValues.Names(i), ANullIfValues.ValueFromIndex(i));
  TableStruct->KeyFields = AKeyFields.Items();
}

std::unique_ptr<TDateFormatMatcher> TFileExportOptions::NewDateFormatMatcher() const {
  return std::make_unique<TFileDateFormatMatcher>(TableStruct.get());
}
