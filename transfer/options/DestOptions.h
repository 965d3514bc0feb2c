#pragma once
// The model of one destination item: the destination fields with, per
// field, an optional date format, an optional NULLIF text and a key mark;
// the writer the run uses; and the flags that let several source items share
// one destination. Table and file destinations derive from it and decide
// how the settings are stored and which writer runs. Create instances with
// NewModel, which makes the writers through the subclass.
//
// Name lookups in the four lists ignore letter case.

#include <QString>
#include <memory>

#include "foundation/StringList.h"
#include "transfer/base/DataConvertModel.h"
#include "transfer/options/DestItemInfo.h"

class TDataWriter;
class TDateFormatMatcher;

class TDestOptions : public TDataConvertModel {
 public:
  TDestOptions();
  ~TDestOptions() override;
  TDestOptions(const TDestOptions&) = delete;
  TDestOptions& operator=(const TDestOptions&) = delete;

  // Makes the writer or writers.
  void AfterConstruction() override;

  // Same fields, date formats and NULLIF texts (the key marks are not
  // compared); subclasses add their own settings.
  bool IsEqual(const TDataConvertModel& AOther) const override;

  // False makes the run skip the rows (a destination that only creates its
  // table).
  virtual bool NeedConvertData() const { return true; }
  virtual QString DestDesc() const = 0;
  virtual QString ItemName() const = 0;
  // The write mode and what it does to the destination, for the summary;
  // empty where there is none to tell.
  virtual QString WriteModeDesc() const { return QString(); }
  // One field setting per destination field, with the date format
  // "auto detect".
  virtual void LoadDefaultItems() = 0;

  void ClearItems();
  // For pages: a date format sticks only to a field the matcher calls a date
  // field.
  void AddItem(const TDestItemInfo& AInfo);
  // For loaders of stored settings: any date format is kept.
  void AddItemUnchecked(const TDestItemInfo& AInfo);
  QString FieldName(int AIndex) const { return FieldNames.Strings(AIndex); }
  int FieldCount() const { return FieldNames.Count(); }
  QString DateFormat(int AIndex) const;
  QString NullIfValue(int AIndex) const;
  bool IsKeyField(int AIndex) const;
  // Refresh, then ConfigDataWriter; called before the writer is fetched.
  void PrepareConvert();

  // The writer chosen for the run; owned, or borrowed from a part of the
  // subclass.
  TDataWriter* DataWriter() const { return FDataWriter ? FDataWriter.get() : FBorrowedWriter; }

  TStringList FieldNames;
  TStringList DateFormats;   // name=format, only fields that have one
  TStringList NullIfValues;  // name=text, only fields that have one
  TStringList KeyFields;
  // Created and freed by the subclass; may be null (no date fields).
  TDateFormatMatcher* DateFormatMatcher = nullptr;
  // Set by the many-to-many item map when it makes an item current.
  bool ItemMapped = false;
  // Every item of the run writes into this one destination: only the first
  // item prepares the writer and opens it, only the last closes it.
  bool SharedDest = false;
  bool IsFirstItem = false;
  bool IsLastItem = false;

 protected:
  // Creates the writer or writers the subclass may choose from.
  virtual void CreateDataWriter() = 0;
  // Frees the writer; a subclass that keeps more writers frees them too
  // (the destructor frees the base's writer).
  virtual void FreeDataWriter();
  // Chooses the writer for the run and configures it.
  virtual void ConfigDataWriter() = 0;
  void SetDataWriter(std::unique_ptr<TDataWriter> AWriter);
  // A writer that a part of the subclass owns (null for none).
  void SetBorrowedDataWriter(TDataWriter* AWriter);

 private:
  void StoreItem(const TDestItemInfo& AInfo, bool ACheckDateField);

  std::unique_ptr<TDataWriter> FDataWriter;
  TDataWriter* FBorrowedWriter = nullptr;
};
