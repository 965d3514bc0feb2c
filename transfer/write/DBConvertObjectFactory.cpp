#include "transfer/write/DBConvertObjectFactory.h"

#include "dbaccess/dialect/DBUtil.h"
#include "foundation/DateFormatParser.h"
#include "foundation/RttiUtil.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/Exception.h"
#include "transfer/read/DBReadSettings.h"
#include "transfer/read/UniDBReader.h"
#include "transfer/write/UniDBWriter.h"

namespace {

constexpr int MaxReadBuffer = 65535;

// A reader or writer created by name is checked as its base, then as the
// class the factory binds.
template <typename TBase, typename TBound>
std::unique_ptr<TBound> CreateBound(const QString& AQualifiedName) {
  std::unique_ptr<TBase> object = TRttiUtil::CreateInstance<TBase>(AQualifiedName);
  auto* bound = dynamic_cast<TBound*>(object.get());
  if (!bound)
    throw Exception("Invalid class typecast: " + ClassNameOf(typeid(*object)) + " is no " +
                    StaticClassName<TBound>());
  object.release();
  return std::unique_ptr<TBound>(bound);
}

}  // namespace

TUniConnection* TDBConvertObjectFactory::RequireConnection() const {
  if (!FConnection) throw Exception(QStringLiteral("TDBConvertObjectFactory: no connection is set."));
  return FConnection;
}

QString TDBConvertObjectFactory::DBTypeName() const {
  return ProviderNameToDBType(RequireConnection()->ProviderName());
}

std::unique_ptr<TUniDBReader> TDBConvertObjectFactory::NewDataReader() const {
  std::unique_ptr<TUniDBReader> reader = NewDBReader();
  const int buffer = TDBReadSettings::ReadBuffer();
  reader->SetFetchRows(buffer >= 1 && buffer <= MaxReadBuffer ? buffer : DefaultReadBuffer);
  return reader;
}

std::unique_ptr<TUniDBReader> TDBConvertObjectFactory::NewDBReader() const {
  TUniConnection* connection = RequireConnection();
  const QString dbType = DBTypeName();
  std::unique_ptr<TUniDBReader> reader;
  if (dbType == QLatin1String("DB2"))
    reader = CreateBound<TDBReader, TUniDBReader>(GetDBClassName(dbType, QStringLiteral("Reader")));
  else
    reader = std::make_unique<TUniDBReader>();
  reader->SetConnection(connection);
  return reader;
}

std::unique_ptr<TUniDBWriter> TDBConvertObjectFactory::NewDataWriter() const {
  TUniConnection* connection = RequireConnection();
  std::unique_ptr<TUniDBWriter> writer =
      CreateBound<TDBWriter, TUniDBWriter>(GetDBClassName(DBTypeName(), QStringLiteral("Writer")));
  writer->SetConnection(connection);
  return writer;
}

std::unique_ptr<TDateFormatParser> TDBConvertObjectFactory::NewDateFormatParser(const QString& ADBType) {
  return TRttiUtil::CreateInstance<TDateFormatParser>(GetDBClassName(ADBType, QStringLiteral("DateFormatParser")));
}
