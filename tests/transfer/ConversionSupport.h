#pragma once
// Real conversions for tests: a side is a scratch database (a SQLite file or
// a database on the test MariaDB) reached through its own database object
// factory; a run reads a source table with the database reader and writes a
// destination table with the writer of the destination's kind, through the
// row loop, with the rejected rows kept in memory and the log lines of the
// run (the command-line log outputer's file and the "Global" logger) kept
// for the test.

#include <QFile>
#include <memory>

#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/connection/UniConnection.h"
#include "tests/support/DbTestSupport.h"
#include "tests/transfer/MemoryRows.h"
#include "transfer/adapters/MysqlConvertClassInit.h"
#include "transfer/adapters/SqliteConvertClassInit.h"
#include "transfer/read/UniDBReader.h"
#include "transfer/run/GridDataConverter.h"
#include "transfer/run/LogConvertOutputer.h"
#include "transfer/write/DBConvertObjectFactory.h"
#include "transfer/write/DBTableStruct.h"
#include "transfer/write/UniDBWriter.h"

namespace Conversion {

inline const QString Null = QStringLiteral("<NULL>");

inline void RegisterClasses() {
  RegisterSqliteDBClasses();
  RegisterMysqlDBClasses();
  RegisterSqliteConvertClasses();
  RegisterMysqlConvertClasses();
}

// A scratch database and the database object factory of its kind, whose
// connection is open on it.
class TSide {
 public:
  explicit TSide(DbTest::TEngine AEngine)
      : FScratch(AEngine), FFactory(AEngine == DbTest::TEngine::MySQL ? "Mysql" : "Sqlite") {
    TUniConnection* connection = FFactory.GetConnection();
    const TUniConnection& scratch = FScratch.Connection();
    connection->SetServer(scratch.Server());
    connection->SetPort(scratch.Port());
    connection->SetUsername(scratch.Username());
    connection->SetPassword(scratch.Password());
    connection->SetDatabase(scratch.Database());
    connection->Open();
    FConvertFactory.SetConnection(connection);
  }
  bool IsMysql() const { return FScratch.Engine() == DbTest::TEngine::MySQL; }
  // The side's own connection: the one its reader or writer uses.
  TUniConnection& Connection() { return *FFactory.GetConnection(); }
  TDBObjectFactory& Factory() { return FFactory; }
  TDBConvertObjectFactory& ConvertFactory() { return FConvertFactory; }
  // A connection beside the side's own: it sees what the writer committed.
  TUniConnection& Watcher() { return FScratch.Connection(); }
  void Exec(const QString& ASql) { DbTest::Exec(Connection(), ASql); }
  QString Scalar(const QString& ASql) { return DbTest::Scalar(Connection(), ASql); }
  // Every row of a statement, each value as its text, NULL as "<NULL>" (an
  // empty text and a null one compare equal otherwise).
  MemoryRows::Table Rows(const QString& ASql) {
    TUniQuery query(&Connection());
    query.SetSQL(ASql);
    query.Execute();
    MemoryRows::Table rows;
    for (; !query.Eof(); query.Next()) {
      QStringList row;
      for (int i = 0; i < query.FieldCount(); ++i)
        row << (query.Fields(i).IsNull() ? QStringLiteral("<NULL>") : query.Fields(i).AsString());
      rows << row;
    }
    return rows;
  }
  // A session status counter of the side's own connection (MySQL).
  int SessionCounter(const QString& AName) {
    TUniQuery query(&Connection());
    query.SetSQL("show session status like '" + AName + "'");
    query.Execute();
    return query.Eof() ? -1 : query.Fields(1).AsString().toInt();
  }

 private:
  DbTest::TScratchDatabase FScratch;
  TDBObjectFactory FFactory;
  TDBConvertObjectFactory FConvertFactory;
};

// The item of one run: the source table's reader, the destination's writer
// and the rejected rows.
class TItem : public TConvertItemBase {
 public:
  void Prepare() override {}
  void DoAfterDataReaderOpen() override { BadRows.Init(Reader.get()); }
  TDataReader* DataReader() const override { return Reader.get(); }
  TDataWriter* DataWriter() const override { return Writer.get(); }
  TBadFileCreatorBase* BadFileCreator() const override { return const_cast<MemoryRows::TMemoryBadRows*>(&BadRows); }
  int ErrorsToAllow() const override { return AllowedErrors; }
  bool SharedDest() const override { return false; }
  bool IsFirstItem() const override { return true; }
  bool IsLastItem() const override { return true; }

  std::unique_ptr<TUniDBReader> Reader;
  std::unique_ptr<TUniDBWriter> Writer;
  std::unique_ptr<TDBTableStruct> Struct;
  MemoryRows::TMemoryBadRows BadRows;
  int AllowedErrors = 0;  // 0: no limit
};

// One conversion of a source table into a destination table.
class TRun {
 public:
  TRun(TSide& ASource, const QString& ASourceTable, TSide& ADest, const QString& ADestTable,
       const QString& ALoadType, const QString& AUpdateKey = QString())
      : FLogFile(TestEnv::NewTempDir() + "/run.log"), FOutputer(FLogFile) {
    Item.Reader = ASource.ConvertFactory().NewDataReader();
    Item.Reader->Kind = ReaderKindTable;
    Item.Reader->TableName = ASourceTable;
    Item.Reader->SqlText = "select * from " + ASourceTable;
    Item.Struct = std::make_unique<TDBTableStruct>();
    Item.Struct->SetDBObjectFactory(&ADest.Factory());
    Item.Struct->Schema = ADest.IsMysql() ? ADest.Connection().Database() : QString();
    Item.Struct->Table = ADestTable;
    Item.Struct->FillStruct();
    Item.Struct->LoadType = ALoadType;
    Item.Struct->UpdateKey = AUpdateKey;
    Item.Writer = ADest.ConvertFactory().NewDataWriter();
    Item.Writer->SetTableStruct(Item.Struct.get());
    Converter.SetConvertItem(&Item);
    FOutputer.SetStatus(Converter.Status());
    FOutputer.BindEvents();
  }
  ~TRun() { TLog::Global().RemoveAppender(&Log); }

  // Runs the item; false when it failed (the message in Failure).
  bool Execute() {
    TLog::Global().AddAppender(&Log);
    try {
      Converter.Execute();
    } catch (const std::exception& e) {
      Failure = MessageOf(e);
      return false;
    }
    return true;
  }
  TConvertStatus& Status() { return *Converter.Status(); }
  // The lines of the command-line log file, without their time stamps.
  QStringList LogFileLines() const {
    QFile file(FLogFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts))
      lines << (line.startsWith('[') ? line.mid(line.indexOf("] ") + 2) : line);
    return lines;
  }

  TItem Item;
  TGridDataConverter Converter;
  MemoryRows::TMemoryLogAppender Log;
  QString Failure;

 private:
  QString FLogFile;
  TLogConvertOutputer FOutputer;
};

}  // namespace Conversion
