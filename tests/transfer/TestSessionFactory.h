#pragma once
// A session object factory for engine tests: in-memory sources and
// destinations over the readers and writers of MemoryRows.h, and a table
// source over a real database through the database reader. Set it with
// TTestSessionFactory::Install, which also unsets it at the end of scope.

#include <QMap>
#include <functional>
#include <stdexcept>
#include <string>
#include <memory>

#include "platform/runtime/Exception.h"
#include "tests/transfer/MemoryRows.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "transfer/options/DateFormatMatcher.h"
#include "transfer/options/DestOptions.h"
#include "transfer/options/DestSetOptions.h"
#include "transfer/options/ItemMapOptions.h"
#include "transfer/options/SessionObjectFactory.h"
#include "transfer/options/SourceOptions.h"
#include "transfer/options/SourceSetOptions.h"
#include "transfer/session/ConvertSession.h"
#include "transfer/write/TableStruct.h"

namespace TestSession {

// One source item: its name, columns and rows.
struct TMemoryItem {
  QString Name;
  QStringList Columns;
  MemoryRows::Table Rows;
};

// A memory reader whose rejected rows go where a table's would (the test's
// own documents folder).
class TMemoryTableReader : public MemoryRows::TMemoryReader {
 public:
  TMemoryTableReader() : TMemoryReader(QStringList(), MemoryRows::Table()) {}
  QString BadFileName() override { return TableBadFileName(Table); }
  QString Table;
};

// A source over a memory table; the item it reads is set by SetItem.
class TMemorySourceOptions : public TSourceOptions {
 public:
  void SetItem(const TMemoryItem& AItem) {
    FItem = AItem;
    ItemTitle = DestItemName = AItem.Name;
  }
  TMemoryItem& Item() { return FItem; }
  MemoryRows::TMemoryReader& Reader() const { return static_cast<MemoryRows::TMemoryReader&>(*SourceDataReader()); }

  void SaveToFile(const QString& AFileName, const QString& ASection) const override {
    TSourceOptions::SaveToFile(AFileName, ASection);
    NewIniWriter(AFileName)->WriteString(ASection, "SourceTable", FItem.Name);
  }
  void LoadFromFile(const QString& AFileName, const QString& ASection) override {
    TSourceOptions::LoadFromFile(AFileName, ASection);
    FItem.Name = NewIniReader(AFileName)->ReadString(ASection, "SourceTable", "");
  }
  QString SourceDesc() const override { return "Memory: " + FItem.Name; }
  QString ItemName() const override { return FItem.Name; }
  void SetItemName(const QString& AName) override { FItem.Name = AName; }
  void SetParamValue(const QString& AName, const QString& AValue) override { FParams[AName] = AValue; }
  QString GetParamValue(const QString& AName) const override { return FParams.value(AName); }
  bool IsFileSource() const override { return FileSource; }
  bool MatchByName = true;
  bool FileSource = false;  // SourceDesc then stands for the file read
  int ConfigCalls = 0;

 protected:
  std::unique_ptr<TDataReader> CreateDataReader() override {
    return std::make_unique<TMemoryTableReader>();
  }
  void ConfigDataReader() override {
    ++ConfigCalls;
    static_cast<TMemoryTableReader&>(Reader()).Table = FItem.Name;
    Reader().Names = FItem.Columns;
    Reader().Rows = FItem.Rows;
  }
  bool MatchColumnsByName() const override { return MatchByName; }

 private:
  TMemoryItem FItem;
  QMap<QString, QString> FParams;
};

// Calls fields whose name starts with "d_" date fields.
class TPrefixDateMatcher : public TDateFormatMatcher {
 public:
  bool CanDetect() const override { return true; }
  bool IsDateField(const QString& AFieldName) const override { return AFieldName.startsWith("d_"); }
};

// A destination that keeps its rows in memory; its fields are the source's
// columns unless FieldNames names others.
class TMemoryDestOptions : public TDestOptions {
 public:
  TMemoryDestOptions() { DateFormatMatcher = &FMatcher; }
  MemoryRows::TMemoryWriter& Writer() const { return static_cast<MemoryRows::TMemoryWriter&>(*DataWriter()); }

  void SaveToFile(const QString& AFileName, const QString& ASection) const override {
    NewIniWriter(AFileName)->WriteString(ASection, "DestTable", Table);
  }
  void LoadFromFile(const QString& AFileName, const QString& ASection) override {
    Table = NewIniReader(AFileName)->ReadString(ASection, "DestTable", "");
  }
  bool IsEqual(const TDataConvertModel& AOther) const override {
    return TDestOptions::IsEqual(AOther) && Table == CastModel<TMemoryDestOptions>(AOther).Table;
  }
  bool NeedConvertData() const override { return NeedData; }
  QString DestDesc() const override { return "Memory table " + Table; }
  QString ItemName() const override { return Table; }
  void LoadDefaultItems() override {}

  // Replaces the writer (tests that need a writer of another kind).
  void UseWriter(std::unique_ptr<MemoryRows::TMemoryWriter> AWriter) { SetDataWriter(std::move(AWriter)); }

  QString Table;
  bool NeedData = true;
  int ConfigCalls = 0;
  QStringList WriterFields;  // the writer's fields after ConfigDataWriter

 protected:
  void CreateDataWriter() override { SetDataWriter(std::make_unique<MemoryRows::TMemoryWriter>(QStringList())); }
  void ConfigDataWriter() override {
    ++ConfigCalls;
    Writer().Names = WriterFields.isEmpty() ? FieldNames.Items() : WriterFields;
  }

 private:
  TPrefixDateMatcher FMatcher;
};

// The source items of a session, held in memory.
class TMemorySourceSetOptions : public TSourceSetOptions {
 public:
  using TSourceSetOptions::TSourceSetOptions;
  TMemorySourceOptions& Source() const { return static_cast<TMemorySourceOptions&>(*SourceOptions()); }

  void SaveToFile(const QString& AFileName, const QString& ASection) const override {
    QStringList names;
    for (const TMemoryItem& item : Items) names << item.Name;
    NewIniWriter(AFileName)->WriteString(ASection, "SelectedItems", names.join(','));
    Source().SaveToFile(AFileName, ASection);
  }
  void LoadFromFile(const QString& AFileName, const QString& ASection) override {
    const QString names = NewIniReader(AFileName)->ReadString(ASection, "SelectedItems", "");
    Items.clear();
    for (const QString& name : names.split(',', Qt::SkipEmptyParts)) Items << TMemoryItem{name, {"id"}, {}};
    Source().LoadFromFile(AFileName, ASection);
  }
  bool IsEqual(const TDataConvertModel& AOther) const override {
    const auto& other = CastModel<TMemorySourceSetOptions>(AOther);
    if (other.Items.size() != Items.size()) return false;
    for (int i = 0; i < Items.size(); ++i)
      if (Items[i].Name != other.Items[i].Name) return false;
    return Source().IsEqual(*other.SourceOptions());
  }
  void UpdateItems(const QStringList& AItems) override { Updated = AItems; }
  void SelectItem(int AIndex) override {
    if (FailSelect && FailSelect(AIndex)) throw Exception("cannot select item " + QString::number(AIndex));
    if (FaultSelect && FaultSelect(AIndex)) throw std::logic_error("no code expected item " + std::to_string(AIndex));
    Source().SetItem(Items.at(AIndex));
    // Another item has other columns: a selection the user did not map
    // does not carry over.
    Source().ResetColumnsUnlessMapped();
  }
  int ItemCount() const override { return int(Items.size()); }
  QString ItemDesc() const override {
    QStringList names;
    for (const TMemoryItem& item : Items) names << item.Name;
    return names.join(", ");
  }

  QList<TMemoryItem> Items;
  QStringList Updated;
  std::function<bool(int)> FailSelect;
  // A failure that is no Exception of the program's: a fault.
  std::function<bool(int)> FaultSelect;
};

class TMemoryDestSetOptions : public TDestSetOptions {
 public:
  using TDestSetOptions::TDestSetOptions;
  TMemoryDestOptions& Dest() const { return static_cast<TMemoryDestOptions&>(*DestOptions()); }

  void SaveToFile(const QString& AFileName, const QString& ASection) const override {
    Dest().SaveToFile(AFileName, ASection);
  }
  void LoadFromFile(const QString& AFileName, const QString& ASection) override {
    Dest().LoadFromFile(AFileName, ASection);
  }
  bool IsEqual(const TDataConvertModel& AOther) const override {
    return Dest().IsEqual(*CastModel<TMemoryDestSetOptions>(AOther).DestOptions());
  }
  void SetReferableItems(const QStringList& AItems) override { Referable = AItems; }
  QString ItemDesc() const override { return Dest().Table; }

  QStringList Referable;
};

// Pairs source item i with the destination table "<source item>_copy", or
// with the one named destination table when SharedDest is set.
class TMemoryItemMapOptions : public TItemMapOptions {
 public:
  void SaveToFile(const QString& AFileName, const QString& ASection) const override {
    NewIniWriter(AFileName)->WriteBool(ASection, "SharedDest", SharedDest);
  }
  void LoadFromFile(const QString& AFileName, const QString& ASection) override {
    SharedDest = NewIniReader(AFileName)->ReadBool(ASection, "SharedDest", false);
  }
  bool IsEqual(const TDataConvertModel& AOther) const override {
    return SharedDest == CastModel<TMemoryItemMapOptions>(AOther).SharedDest;
  }
  void SelectItem(int AIndex) override {
    SourceSet->SelectItem(AIndex);
    TDestOptions* dest = DestSet->DestOptions();
    dest->SharedDest = SharedDest;
    dest->IsFirstItem = AIndex == 0;
    dest->IsLastItem = AIndex == ItemCount() - 1;
    if (!SharedDest) static_cast<TMemoryDestOptions*>(dest)->Table = SourceSet->SourceOptions()->ItemName() + "_copy";
    // The destination's fields are the source item's columns.
    dest->ClearItems();
    for (const QString& column : static_cast<TMemorySourceOptions*>(SourceSet->SourceOptions())->Item().Columns) {
      TDestItemInfo info;
      info.FieldName = column;
      dest->AddItem(info);
    }
  }
  void AfterConvertOne(int AIndex) override {
    AfterCalls << AIndex;
    if (FailAfter && FailAfter(AIndex)) throw Exception("after item " + QString::number(AIndex) + " failed");
  }

  bool SharedDest = false;
  QList<int> AfterCalls;
  std::function<bool(int)> FailAfter;
};

// The factory of the memory models. The session parts are added by the
// session tests through the hooks below.
class TTestSessionFactory : public TSessionObjectFactory {
 public:
  TTestSessionFactory() { SetSessionObjectFactory(this); }
  ~TTestSessionFactory() override { SetSessionObjectFactory(nullptr); }

  bool IsSessionFile(const QString& AFileName) const override { return AFileName.endsWith(".uld"); }
  std::unique_ptr<TConvertSession> LoadSession(const QString& AFileName) override {
    auto options = TConvertTypeOptions::FromSessionFile(AFileName);
    if (!options) throw Exception("Invalid session file: " + AFileName);
    auto session = NewSession(std::move(options));
    session->LoadFromFile(AFileName);
    return session;
  }
  std::unique_ptr<TConvertSessionExecutor> NewSessionExecutor(const QString&) override {
    throw Exception("not in tests");
  }
  std::unique_ptr<TLogConvertOutputer> NewOutputer(const QString&, const QString&) override {
    throw Exception("not in tests");
  }
  std::unique_ptr<TSourceOptions> NewSourceOptions(const QString& AType) override {
    if (NewSourceHook) return NewSourceHook(AType);
    return NewModel<TMemorySourceOptions>();
  }
  std::unique_ptr<TDestOptions> NewDestOptions(const QString&) override { return NewModel<TMemoryDestOptions>(); }
  std::unique_ptr<TSourceSetOptions> NewSourceSetOptions(const TConvertTypeOptions& AOptions) override {
    return NewModel<TMemorySourceSetOptions>(AOptions.SourceType);
  }
  std::unique_ptr<TDestSetOptions> NewDestSetOptions(const TConvertTypeOptions& AOptions) override {
    return NewModel<TMemoryDestSetOptions>(AOptions.DestType);
  }
  std::unique_ptr<TItemMapOptions> NewItemMapOptions(const TConvertTypeOptions& AOptions) override {
    if (AOptions.SourceType.isEmpty()) throw Exception("Unknown conversion shape: " + AOptions.ConvertType);
    return NewModel<TMemoryItemMapOptions>();
  }
  std::unique_ptr<TConvertSession> NewSession(std::unique_ptr<TConvertTypeOptions> AOptions) override {
    const QString kind = AOptions->ConvertType;
    auto session = std::make_unique<TConvertSession>(std::move(AOptions));
    if (ApplyFileSetting) session->SetFileSetting(GetSessionFileSetting(kind));
    return session;
  }
  QString GetConvertTypeByFileExt(const QString& AExt) const override {
    static const QMap<QString, QString> kinds{{".uld", ConvertTypes::TableToTable},
                                              {".ulq", ConvertTypes::QueryToTable},
                                              {".uls", ConvertTypes::TableSetToTable},
                                              {".ula", ConvertTypes::TableSetToTableSet}};
    return kinds.value(AExt.toLower());
  }
  TSessionFileSetting GetSessionFileSetting(const QString& AConvertType) const override {
    if (AConvertType == ConvertTypes::TableSetToTable)
      return {"SimilarTablesSessions", "Similar Tables Session (*.uls)|*.uls", "uls", "Load"};
    if (AConvertType == ConvertTypes::QueryToTable) return {"QuerySessions", "Query Session (*.ulq)|*.ulq", "ulq", "Load"};
    return {"TableSessions", "Table Session (*.uld)|*.uld", "uld", "Load"};
  }

  std::function<std::unique_ptr<TSourceOptions>(const QString&)> NewSourceHook;
  // Off: sessions get no file setting (no section, no recent list).
  bool ApplyFileSetting = true;
};

}  // namespace TestSession

namespace TestSession {

// A writer that wants the source's sample and keeps what it got.
class TSampleWriter : public MemoryRows::TMemoryWriter {
 public:
  TSampleWriter() : TMemoryWriter(QStringList()) {}
  bool NeedReadSourceSample() override { return true; }
  void ReadSourceSample(const QList<QStringList>& ARows) override { Samples << ARows; }
  QList<QList<QStringList>> Samples;
};

}  // namespace TestSession
