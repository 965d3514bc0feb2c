/*
 * Adds an optional source and target logon to the batch options. Both are validated ahead of the
 * base checks, saved to the session file before the batch line is written, and shown as text with
 * passwords masked. Either pointer may be null: that side is then skipped, or gives an empty text.
 */
#include "wizard/LogonBatchOptions.h"

#include "dbaccess/DBLogonOption.h"

namespace {

const QString SourceSection = QStringLiteral("SourceDB");
const QString TargetSection = QStringLiteral("TargetDB");

QString TypeOf(const TDBLogonOption* AOption) {
  return AOption ? AOption->GetTypeName() : QString("");
}

QString TextOf(const TDBLogonOption* AOption) {
  return AOption ? MaskPasswords(AOption->GetParamsText()) : QString("");
}

}  // namespace

// Replaces what stands between password=" and the next quote with six asterisks whatever its
// length, so password="ab" becomes password="******".
QString MaskPasswords(const QString& AText) {
  static const QString key = QStringLiteral("password=\"");
  QString text = AText;
  qsizetype at = text.indexOf(key);
  while (at >= 0) {
    const qsizetype start = at + key.size();
    const qsizetype end = text.indexOf('"', start);
    if (end < 0) break;
    text.replace(start, end - start, QStringLiteral("******"));
    // Six asterisks and the closing quote make 7 characters, so the search resumes right after the
    // masked value.
    at = text.indexOf(key, start + 7);
  }
  return text;
}

bool TLogonBatchOptions::Validate() {
  // The source is checked first. The first logon that fails leaves its message in ErrorText and
  // ends the validation.
  for (TDBLogonOption* option : {SourceLogonOption, TargetLogonOption}) {
    if (option && !option->Validate()) {
      ErrorText = option->ErrorMessage;
      return false;
    }
  }
  return TBatchOptions::Validate();
}

void TLogonBatchOptions::WriteBatchFile() {
  if (SourceLogonOption) SourceLogonOption->SaveToIni(SessionFile, SourceSection);
  if (TargetLogonOption) TargetLogonOption->SaveToIni(SessionFile, TargetSection);
  WriteBatchLine();
}

QString TLogonBatchOptions::SourceDBType() const {
  return TypeOf(SourceLogonOption);
}

QString TLogonBatchOptions::TargetDBType() const {
  return TypeOf(TargetLogonOption);
}

QString TLogonBatchOptions::SourceLogonText() const {
  return TextOf(SourceLogonOption);
}

QString TLogonBatchOptions::TargetLogonText() const {
  return TextOf(TargetLogonOption);
}
