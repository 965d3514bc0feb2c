#pragma once
// What a batch file is made of: the kind of file it runs ("session"), that
// file, the log file of the run and the batch file itself. The batch file
// is one line that starts this program on its command line:
//   "<program>"  session="<session file>" logfile="<log file>"
// ended by CR LF. Here it is a /bin/sh script: inside each pair of double
// quotes "$", "`", "\" and '"' are escaped, so no file name can make the
// shell run anything, and the script gets its run bit.

#include <QString>

#include "platform/runtime/Object.h"

class TBatchOptions : public TObject {
 public:
  TBatchOptions();
  ~TBatchOptions() override;
  TBatchOptions(const TBatchOptions&) = delete;
  TBatchOptions& operator=(const TBatchOptions&) = delete;

  // The three names must be given; false with ErrorText set otherwise.
  virtual bool Validate();
  virtual void WriteBatchFile() = 0;

  // The batch file's line, without its line end.
  QString BatchLine() const;
  // The line and CR LF as the whole file (created or replaced); a new file
  // is its owner's alone, an existing one keeps its mode; either gets its
  // owner's run bit.
  void WriteBatchLine() const;

  QString Kind = QStringLiteral("session");
  QString SessionFile;
  QString LogFile;
  QString BatchFile;
  QString ErrorText;
  // The running program's full path.
  QString ExeName;
};
