#pragma once
// A table source over a real database for engine tests: the database reader
// of a test side on one table.

#include "tests/transfer/ConversionSupport.h"
#include "transfer/options/SourceOptions.h"

namespace TestSession {

class TTableSourceOptions : public TSourceOptions {
 public:
  explicit TTableSourceOptions(Conversion::TSide& ASide) : FSide(ASide) {}

  void SaveToFile(const QString& AFileName, const QString& ASection) const override {
    TSourceOptions::SaveToFile(AFileName, ASection);
    NewIniWriter(AFileName)->WriteString(ASection, "SourceTable", FTable);
  }
  void LoadFromFile(const QString& AFileName, const QString& ASection) override {
    TSourceOptions::LoadFromFile(AFileName, ASection);
    FTable = NewIniReader(AFileName)->ReadString(ASection, "SourceTable", "");
  }
  QString SourceDesc() const override { return "DB: " + FSide.Connection().Database() + ", Table: " + FTable; }
  QString ItemName() const override { return FTable; }
  void SetItemName(const QString& AName) override { FTable = ItemTitle = DestItemName = AName; }
  void SetParamValue(const QString&, const QString&) override {}
  QString GetParamValue(const QString&) const override { return QString(); }

 protected:
  std::unique_ptr<TDataReader> CreateDataReader() override { return FSide.ConvertFactory().NewDataReader(); }
  void ConfigDataReader() override {
    auto& reader = static_cast<TUniDBReader&>(*SourceDataReader());
    reader.Kind = ReaderKindTable;
    reader.TableName = FTable;
    reader.SqlText = "select * from " + FTable;
  }

 private:
  Conversion::TSide& FSide;
  QString FTable;
};

}  // namespace TestSession
