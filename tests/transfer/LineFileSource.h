#pragma once
// A file source for tests: comma-separated lines with CR LF ends, the first
// line naming the columns, read by a TFileReader.

#include <QFile>
#include <QList>
#include <QStringList>
#include <memory>

#include "platform/runtime/Exception.h"
#include "transfer/options/FileSourceOptions.h"
#include "transfer/read/FileReader.h"

namespace LineFileSource {

// Comma-separated lines, the first naming the columns.
class TLineFileReader : public TFileReader {
 public:
  void Open() override {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) throw Exception("Can not open " + FileName);
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ColumnNames.Clear();
    for (const QString& name : lines.value(0).split(',')) ColumnNames.Add(name);
    FRows.clear();
    for (const QString& line : lines.mid(1)) FRows << line.split(',');
    FRowIndex = 1;
  }
  void Close() override {}
  void GotoIndex(int AIndex) override { FRowIndex = AIndex; }
  bool HasNext() override { return FRowIndex >= 1 && FRowIndex <= FRows.size(); }
  void Next() override { ++FRowIndex; }
  int RecordCount() override { return int(FRows.size()); }

 protected:
  QString RawValue(int AIndex) override { return FRows.at(FRowIndex - 1).at(AIndex); }

 private:
  QList<QStringList> FRows;
};

// The source model over it, reading SourceFile.
class TLineFileSourceOptions : public TFileSourceOptions {
 protected:
  std::unique_ptr<TDataReader> CreateDataReader() override { return std::make_unique<TLineFileReader>(); }
  void ConfigDataReader() override {
    TFileSourceOptions::ConfigDataReader();
    static_cast<TFileReader&>(*SourceDataReader()).FileName = SourceFile;
  }
};

}  // namespace LineFileSource
