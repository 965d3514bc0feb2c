/*
 * Combines the file options, the export options and the field list of one file destination, and
 * prepares a writer for each item. Saving and loading pass through both sub-options and then
 * handle the field list as a single text. ConfigDataWriter has the export options create the
 * writer, fills it in and lends it to the base class. The export options own that writer, so the
 * borrowed pointer is cleared before the writer is replaced or freed.
 */
#include "wizard/filedest/FileDestOptions.h"

#include <QFileInfo>

#include "foundation/StringUtil.h"
#include "platform/runtime/Exception.h"
#include "transfer/files/FileWriter.h"
#include "transfer/options/DateFormatMatcher.h"
#include "transfer/write/TableStruct.h"
#include "wizard/framework/ConvertPartFactory.h"
#include "wizard/keys/SessionKeys.h"

namespace {

const QString ParseFieldsError = QStringLiteral("TFileDestOptions.LoadFromFile, Parse Fields Error.");
const QChar RowSeparator = '|';
const QChar FieldSeparator = ';';

}  // namespace

// The members are initialised in their declared order, which matters here: the matcher is made by
// ExportOptions, so that must exist first. The base class gets only a plain pointer to the
// matcher.
TFileDestOptions::TFileDestOptions(const QString& AFileType)
    : FileType(AFileType),
      DestFileOptions(std::make_unique<TDestFileOptions>()),
      ExportOptions(ConvertPartFactory()->NewFileExportOptions(AFileType)),
      FMatcher(ExportOptions->NewDateFormatMatcher()) {
  DateFormatMatcher = FMatcher.get();
}

TFileDestOptions::~TFileDestOptions() = default;

void TFileDestOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  DestFileOptions->SaveToFile(AFileName, ASection);
  ExportOptions->SaveToFile(AFileName, ASection);
  NewIniWriter(AFileName)->WriteString(ASection, SessionKeys::OldFields, FieldsText());
}

// A field "id" with the format "yyyy" and no NULLIF text gives "id;;yyyy;". The second part is
// left empty, and LoadFields skips it.
QString TFileDestOptions::FieldsText() const {
  QStringList rows;
  for (int i = 0; i < FieldCount(); ++i)
    rows.append(FieldName(i) + FieldSeparator + FieldSeparator + DateFormat(i) + FieldSeparator + NullIfValue(i));
  return rows.join(RowSeparator);
}

void TFileDestOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  DestFileOptions->LoadFromFile(AFileName, ASection);
  ExportOptions->LoadFromFile(AFileName, ASection);
  // The export options carry the file name as their item name, so it is refreshed once the file
  // has been loaded.
  ExportOptions->ItemName = DestFileOptions->DestFile;
  LoadFields(NewIniReader(AFileName)->ReadString(ASection, SessionKeys::OldFields, QString()));
}

void TFileDestOptions::LoadFields(const QString& AText) {
  // Cleared even when the text is empty, so loading a session without fields leaves none from
  // before.
  ClearItems();
  if (AText.isEmpty()) return;
  for (const QString& row : SplitText(AText, RowSeparator)) {
    const QStringList parts = row.split(FieldSeparator);
    // Empty parts count: "id;;;" splits into four and is accepted, while "id;;" gives three and
    // raises.
    if (parts.size() < 4) throw Exception(ParseFieldsError);
    TDestItemInfo info;
    info.FieldName = parts.at(0);
    info.DateFormat = parts.at(2);
    info.NullIf = parts.at(3);
    AddItemUnchecked(info);
  }
}

bool TFileDestOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TFileDestOptions>(AOther);
  // The base comparison runs last and receives the whole object, not one of the sub-options.
  return DestFileOptions->IsEqual(*other.DestFileOptions) && ExportOptions->IsEqual(*other.ExportOptions) &&
         TDestOptions::IsEqual(AOther);
}

QString TFileDestOptions::DestDesc() const {
  return "File: " + DestFileOptions->DestFile + " " + ExportOptions->GetExportDesc();
}

QString TFileDestOptions::ItemName() const {
  return QFileInfo(DestFileOptions->DestFile).fileName();
}

void TFileDestOptions::LoadDefaultItems() {
  // A copy, so the loop does not depend on the structure's list while the items are cleared and
  // added.
  const QStringList names = ExportOptions->TableStruct->FieldNames;
  ClearItems();
  for (const QString& name : names) {
    TDestItemInfo info;
    info.FieldName = name;
    info.DateFormat = TTableStruct::AutoDetectFormat;
    AddItem(info);
  }
}

void TFileDestOptions::FreeDataWriter() {
  // The pointer is dropped first, because FreeWriter ends the life of the object it refers to.
  SetBorrowedDataWriter(nullptr);
  ExportOptions->FreeWriter();
}

void TFileDestOptions::ConfigDataWriter() {
  // The writer of the last item goes with the new one.
  SetBorrowedDataWriter(nullptr);
  ExportOptions->ItemName = DestFileOptions->DestFile;
  ExportOptions->CreateWriter();
  TFileWriter* writer = ExportOptions->Writer();
  // Stops here because the steps below use the writer without a further check.
  if (!writer) throw Exception("The export options of the file type " + FileType + " made no writer.");
  // The file, encoding, options and fields are all handed over before PrepareWriter runs.
  writer->SetFileName(DestFileOptions->DestFile);
  writer->SetEncoding(DestFileOptions->Encoding);
  writer->SetOptions(this);
  ExportOptions->SetFields(FieldNames, DateFormats, NullIfValues, KeyFields);
  ExportOptions->ItemMapped = ItemMapped;
  ExportOptions->PrepareWriter();
  // Lent only after preparation succeeds; if a step above throws, the base class is left with null
  // and not a half-configured writer.
  SetBorrowedDataWriter(writer);
}
