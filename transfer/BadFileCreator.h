#pragma once
// The rejected rows of an item: rows that could not be set into the writer or
// written are copied, as the source gave them, into a file beside the run.
// The row loop drives it through this base; the file form derives from it.
// Handing over a row never fails the run: the file side catches and logs its
// own failures.

#include <QString>
#include <QStringList>

#include "platform/Object.h"

class TBadFileCreatorBase : public TObject {
 public:
  // Start of an item: no row rejected yet.
  virtual void StartCreate() = 0;
  // The reader's current row, every column as the reader's Value.
  virtual void WriteBadRow() = 0;
  // A row the writer reported after the reader had moved on, with the texts
  // the writer kept for it (NULLs stay null).
  virtual void WriteBadValues(const QStringList& AValues) = 0;
  // End of an item: closes the file, and removes it when no row reached it.
  virtual void EndCreate() = 0;
  // At least one row reached the file in the current item.
  virtual bool RowsWritten() const = 0;
  // Full name of the file, for the end-of-item notice.
  virtual QString FileName() const = 0;
};
