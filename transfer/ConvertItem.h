#pragma once
// One source-to-destination pair of a run, as the row loop sees it: the
// session configures the item, the converter prepares it and moves its rows.

#include "platform/Object.h"

class TBadFileCreatorBase;
class TDataReader;
class TDataWriter;

class TConvertItemBase : public TObject {
 public:
  // Makes reader and writer ready; raises when the item cannot run.
  virtual void Prepare() = 0;
  // Called right after the reader opened: sets up the rejected rows from the
  // reader and checks that the writer has room for every column.
  virtual void DoAfterDataReaderOpen() = 0;
  // Valid after Prepare; owned by others.
  virtual TDataReader* DataReader() const = 0;
  virtual TDataWriter* DataWriter() const = 0;
  virtual TBadFileCreatorBase* BadFileCreator() const = 0;
  // Failed rows the item tolerates; 0 means no limit.
  virtual int ErrorsToAllow() const = 0;
  // Every item of the run writes into one destination: it is opened before
  // the first of them and closed after the last.
  virtual bool SharedDest() const = 0;
  virtual bool IsFirstItem() const = 0;
  virtual bool IsLastItem() const = 0;
};
