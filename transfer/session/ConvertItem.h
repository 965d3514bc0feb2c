#pragma once
// One source-to-destination pair of a run, as the row loop sees it: the
// session configures the item, the converter prepares it and moves its rows.

#include <memory>

#include "platform/runtime/Object.h"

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
  // the first of them that runs and closed after the last.
  virtual bool SharedDest() const = 0;
  virtual bool IsFirstItem() const = 0;
  virtual bool IsLastItem() const = 0;
  // The run is over; the next one prepares a shared destination anew.
  virtual void EndRun() {}
};

class TConvertMiscOptions;
class TConvertRowsSelectOptions;
class TDestOptions;
class TSourceOptions;
class TBadFileCreator;
class TItemGroup;
class TPartRowDataReader;

// The item a session configures for each pair of its run: the options'
// reader (within the row window) and writer, the rejected-rows file, and the
// check that the writer has a field for every column.
class TConvertItem : public TConvertItemBase {
 public:
  TConvertItem();
  ~TConvertItem() override;
  TConvertItem(const TConvertItem&) = delete;
  TConvertItem& operator=(const TConvertItem&) = delete;

  // The source's reader within the row window, the destination's writer
  // (kept from the first item of a shared destination that got as far), the
  // writer taught from the source's structure and, in a many-item run, its
  // sample.
  void Prepare() override;
  void DoAfterDataReaderOpen() override;
  TDataReader* DataReader() const override { return FDataReader; }
  TDataWriter* DataWriter() const override { return FDataWriter; }
  TBadFileCreatorBase* BadFileCreator() const override;
  int ErrorsToAllow() const override;
  bool SharedDest() const override;
  bool IsFirstItem() const override;
  bool IsLastItem() const override;
  void EndRun() override { FSharedDestPrepared = false; }

  // False for a destination that only creates its table.
  bool NeedConvertData() const;
  // Raises when the reader delivers more columns than the writer can take:
  // than it has fields, or than the statement of a destination that an
  // earlier item opened takes.
  void CheckColumnCount();

  // Set by the session before each item; none owned.
  TSourceOptions* SourceOptions = nullptr;
  TDestOptions* DestOptions = nullptr;
  TConvertRowsSelectOptions* RowsSelectOptions = nullptr;
  TConvertMiscOptions* MiscOptions = nullptr;
  bool IsMultiItem = false;
  // The group of items whose transaction the item's rows join; null for none.
  TItemGroup* ItemGroup = nullptr;

 private:
  // Wraps the reader in the row window of a "Part" selection.
  void ConfigDataReaderWithConvertRowsSelectOptions();
  void CheckOptions() const;

  TDataReader* FDataReader = nullptr;
  TDataWriter* FDataWriter = nullptr;
  // An item of this run prepared the shared destination.
  bool FSharedDestPrepared = false;
  std::unique_ptr<TBadFileCreator> FBadFileCreator;
  // The row window of the current item, replaced by each Prepare.
  std::unique_ptr<TPartRowDataReader> FRowWindow;
};
