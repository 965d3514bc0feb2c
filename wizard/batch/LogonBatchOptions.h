#pragma once
// Batch-file options that carry both sides' logons: before the batch file
// is written they go into the session file as its "SourceDB" and "TargetDB"
// sections, which the command-line road logs on from.

#include "wizard/batch/BatchOptions.h"

class TDBLogonOption;

class TLogonBatchOptions : public TBatchOptions {
 public:
  // Each present logon first, with its own message, and its passwords,
  // which must come back from the session file exactly as typed; then the
  // names.
  bool Validate() override;
  // The logon sections into the session file, then the batch file.
  void WriteBatchFile() override;

  // The sides' type names, "" for an absent side.
  QString SourceDBType() const;
  QString TargetDBType() const;
  // The sides' command-line texts with the whole password shown as
  // "******", whatever it holds; "" for an absent side. Only shown, never
  // written.
  QString SourceLogonText() const;
  QString TargetLogonText() const;

  // The application's logons (not owned); either may be absent.
  TDBLogonOption* SourceLogonOption = nullptr;
  TDBLogonOption* TargetLogonOption = nullptr;
};
