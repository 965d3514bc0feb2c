#pragma once
// The base of writers for one database table: the destination's table
// structure (its fields are the writer's FieldNames) and the SQL creator
// that turns it into statements and literals.

#include <QString>
#include <QStringList>
#include <memory>

#include "transfer/base/DataWriter.h"

class TSqlCreator;
class TTableStruct;

class TDBWriter : public TDataWriter {
 public:
  TDBWriter();
  ~TDBWriter() override;
  TDBWriter(const TDBWriter&) = delete;
  TDBWriter& operator=(const TDBWriter&) = delete;

  // The structure's fields; empty before a structure is set.
  QStringList FieldNames() override;
  // A database table has names and types of its own.
  bool NeedInitBySourceTableStruct() override { return false; }
  // When some date field asks for its format to be detected from samples.
  bool NeedReadSourceSample() override;
  void ReadSourceSample(const QList<QStringList>& ARows) override;
  void SetSourceFieldCount(int ACount) override;

  // Not owned (the destination options' TDBTableStruct); also given to the
  // SQL creator.
  void SetTableStruct(TTableStruct* AStruct);
  TTableStruct* TableStruct() const { return FTableStruct; }
  // "Append", "Replace", "Update" or "Upsert".
  QString GetLoadType() const;
  TSqlCreator& SqlCreator() const { return *FSqlCreator; }

 protected:
  TTableStruct* FTableStruct = nullptr;
  std::unique_ptr<TSqlCreator> FSqlCreator;
};
