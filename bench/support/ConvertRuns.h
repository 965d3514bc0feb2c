#pragma once
// What the conversion benches share (header only, over BenchServer.h): the
// mariadb client run from an options file, and this program's reader, row
// loop and MySQL writer run in a child process of the bench itself, so that
// its peak memory is its own. A bench's main calls RunChildIfAsked first.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <memory>

#include "bench/support/BenchServer.h"
#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/sqlite/SqliteDBClassInit.h"
#include "platform/runtime/Exception.h"
#include "transfer/adapters/MysqlConvertClassInit.h"
#include "transfer/adapters/SqliteConvertClassInit.h"
#include "transfer/read/UniDBReader.h"
#include "transfer/run/GridDataConverter.h"
#include "transfer/session/ConvertItem.h"
#include "transfer/write/DBConvertObjectFactory.h"
#include "transfer/write/DBTableStruct.h"
#include "transfer/write/UniDBWriter.h"

namespace ConvertRuns {

using namespace BenchServer;

inline void RegisterClasses() {
  RegisterSqliteDBClasses();
  RegisterMysqlDBClasses();
  RegisterSqliteConvertClasses();
  RegisterMysqlConvertClasses();
}

inline QString Rate(int ARows, double ASeconds) {
  return QString::number(ARows / ASeconds, 'f', 0) + " rows/s (" + QString::number(ASeconds, 'f', 2) + " s)";
}

// Options file of the mariadb client, so that the password is on no
// command line.
inline QString WriteClientOptions(const QString& AFolder, const TServer& AServer) {
  const QString name = AFolder + "/client.cnf";
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly)) Fail("cannot write " + name);
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  file.write("[client]\nhost=" + AServer.Host.toUtf8() + "\nport=" + QByteArray::number(AServer.Port) +
             "\nuser=" + AServer.User.toUtf8() + "\npassword=\"" + AServer.Password.toUtf8() +
             "\"\ndefault-character-set=utf8mb4\n");
  return name;
}

// Seconds the mariadb client took, from its start to its end.
inline double RunClient(const QString& AOptions, const QString& ADatabase, const QStringList& AArguments,
                        const QString& AInputFile = QString()) {
  QProcess client;
  client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  if (!AInputFile.isEmpty()) client.setStandardInputFile(AInputFile);
  QElapsedTimer timer;
  timer.start();
  client.start(QStringLiteral("mariadb"), QStringList{"--defaults-extra-file=" + AOptions, ADatabase} + AArguments);
  if (!client.waitForFinished(-1) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
    Fail("the mariadb client failed: " + QString::fromUtf8(client.readAllStandardOutput()));
  return timer.nsecsElapsed() / 1e9;
}

// The item of a run: the source table's reader and the writer, no
// rejected-rows file.
class TBenchItem : public TConvertItemBase {
 public:
  void Prepare() override {}
  void DoAfterDataReaderOpen() override {}
  TDataReader* DataReader() const override { return Reader.get(); }
  TDataWriter* DataWriter() const override { return Writer.get(); }
  TBadFileCreatorBase* BadFileCreator() const override { return nullptr; }
  int ErrorsToAllow() const override { return 0; }
  bool SharedDest() const override { return false; }
  bool IsFirstItem() const override { return true; }
  bool IsLastItem() const override { return true; }

  std::unique_ptr<TUniDBReader> Reader;
  std::unique_ptr<TUniDBWriter> Writer;
  std::unique_ptr<TDBTableStruct> Struct;
};

struct TConvertJob {
  QString SqliteFile, SourceTable, Database, DestTable, LoadType, UpdateKey;
};

// Child mode: converts the job's table and prints "converted=<rows>
// errors=<n> executor=<kind> peak_rss_kib=<k>".
inline int ConvertInChild(const TConvertJob& AJob) {
  const TServer server = FindOrStartServer(QString(), QString());
  TDBObjectFactory sourceFactory(QStringLiteral("Sqlite"));
  sourceFactory.GetConnection()->SetDatabase(AJob.SqliteFile);
  sourceFactory.GetConnection()->Open();
  TDBConvertObjectFactory sourceConvert;
  sourceConvert.SetConnection(sourceFactory.GetConnection());

  TDBObjectFactory destFactory(QStringLiteral("Mysql"));
  TUniConnection* dest = destFactory.GetConnection();
  dest->SetServer(server.Host);
  dest->SetPort(server.Port);
  dest->SetUsername(server.User);
  dest->SetPassword(server.Password);
  dest->SetDatabase(AJob.Database);
  dest->Open();
  TDBConvertObjectFactory destConvert;
  destConvert.SetConnection(dest);

  TBenchItem item;
  item.Reader = sourceConvert.NewDataReader();
  item.Reader->Kind = ReaderKindTable;
  item.Reader->TableName = AJob.SourceTable;
  item.Reader->SqlText = "select * from " + AJob.SourceTable;
  item.Struct = std::make_unique<TDBTableStruct>();
  item.Struct->SetDBObjectFactory(&destFactory);
  item.Struct->Schema = AJob.Database;
  item.Struct->Table = AJob.DestTable;
  item.Struct->FillStruct();
  item.Struct->LoadType = AJob.LoadType;
  item.Struct->UpdateKey = AJob.UpdateKey;
  item.Writer = destConvert.NewDataWriter();
  item.Writer->SetTableStruct(item.Struct.get());
  TGridDataConverter converter;
  converter.SetConvertItem(&item);
  converter.Execute();
  const TConvertStatus& status = *converter.Status();
  Say(QString("converted=%1 errors=%2 executor=%3 peak_rss_kib=%4")
          .arg(status.ConvertedRows)
          .arg(status.ErrorCount)
          .arg(item.Writer->ExecutorKind())
          .arg(PeakRssKib()));
  return status.ErrorCount == 0 ? 0 : 1;
}

// Runs the child mode when the arguments ask for it ("--convert" and the
// job's fields); -1 when they do not.
inline int RunChildIfAsked(const QStringList& AArguments) {
  if (AArguments.value(1) != QLatin1String("--convert")) return -1;
  try {
    return ConvertInChild({AArguments.value(2), AArguments.value(3), AArguments.value(4), AArguments.value(5),
                           AArguments.value(6), AArguments.value(7)});
  } catch (const Exception& e) {
    Say("failed: " + e.Message());
    return 2;
  }
}

struct TChildRun {
  double Seconds = 0;
  qint64 PeakKib = -1;
  QString Line;  // the child's last line
};

// The job run by this program in a child process on AServer; fails unless
// it converted without errors.
inline TChildRun RunChild(const TConvertJob& AJob, const TServer& AServer) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  PutServerInto(environment, AServer);
  child.setProcessEnvironment(environment);
  QElapsedTimer timer;
  timer.start();
  child.start(QCoreApplication::applicationFilePath(), {"--convert", AJob.SqliteFile, AJob.SourceTable, AJob.Database,
                                                        AJob.DestTable, AJob.LoadType, AJob.UpdateKey});
  if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit) Fail("the conversion process failed");
  TChildRun run;
  run.Seconds = timer.nsecsElapsed() / 1e9;
  run.Line = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split('\n').last();
  if (child.exitCode() != 0) Fail("the conversion failed: " + run.Line);
  run.PeakKib = run.Line.section("peak_rss_kib=", 1).toLongLong();
  return run;
}

}  // namespace ConvertRuns
