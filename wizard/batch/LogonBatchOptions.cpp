#include "wizard/batch/LogonBatchOptions.h"

#include <QScopeGuard>
#include <utility>

#include "dbaccess/logon/DBLogonOption.h"
#include "foundation/CryptUtil.h"
#include "platform/runtime/Exception.h"

namespace {

const QString SourceSection = QStringLiteral("SourceDB");
const QString TargetSection = QStringLiteral("TargetDB");
const QString PasswordMask = QStringLiteral("******");

QString TypeOf(const TDBLogonOption* AOption) {
  return AOption ? AOption->GetTypeName() : QString("");
}

// The text is made with the mask in the password's place, so no part of
// the password shows, whatever characters it holds.
QString TextOf(TDBLogonOption* AOption) {
  if (!AOption) return QString("");
  const QString password = std::exchange(AOption->Password, PasswordMask);
  const auto restore = qScopeGuard([&] { AOption->Password = password; });
  return AOption->GetParamsText();
}

// Whether the stored form gives the password back as it is (one ending in
// a zero character cannot be stored).
bool StoredFormKeeps(const QString& APassword) {
  try {
    return DecryptPassword(EncryptPassword(APassword)) == APassword;
  } catch (const Exception&) {
    return false;
  }
}

QString PasswordNotKeptText(const QString& AWhose) {
  return "The " + AWhose + " holds characters that a session file cannot keep, so the batch file could not log on.";
}

}  // namespace

bool TLogonBatchOptions::Validate() {
  for (const auto& [option, side] : {std::pair{SourceLogonOption, QStringLiteral("Source DB")},
                                     std::pair{TargetLogonOption, QStringLiteral("Target DB")}}) {
    if (!option) continue;
    if (!option->Validate()) {
      ErrorText = option->ErrorMessage;
      return false;
    }
    if (!StoredFormKeeps(option->Password)) {
      ErrorText = PasswordNotKeptText(side + " password");
      return false;
    }
    if (option->UseSSH && !StoredFormKeeps(option->SSHOption->SSHPassword)) {
      ErrorText = PasswordNotKeptText(side + " SSH password");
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
