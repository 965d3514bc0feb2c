#pragma once
// Creates the transfer engine's per-database objects for one connection, so
// that generic code never names a database kind: the source reader (always
// a TUniDBReader), the destination writer ("U<T>Writer.T<T>Writer") and the
// date-format parser ("U<T>DateFormatParser.T<T>DateFormatParser"), T being
// the database type of the connection's provider. The application object
// makes one per side (SourceConvertObjectFactory, TargetConvertObjectFactory).
// A kind whose classes are not registered fails with "Can not find class
// type: <name>"; an object of another class fails the checked cast.

#include <QString>
#include <memory>

#include "platform/runtime/Object.h"

class TDateFormatParser;
class TDBReader;
class TDBWriter;
class TUniConnection;
class TUniDBReader;
class TUniDBWriter;

class TDBConvertObjectFactory : public TObject {
 public:
  // Not owned.
  void SetConnection(TUniConnection* AConnection) { FConnection = AConnection; }
  TUniConnection* Connection() const { return FConnection; }
  // "Sqlite", "Mysql", ... of the connection's provider name.
  QString DBTypeName() const;

  // A reader bound to the connection that fetches the configured read
  // buffer of rows at a time (50 unless it lies in 1 to 65535).
  std::unique_ptr<TUniDBReader> NewDataReader() const;
  std::unique_ptr<TUniDBReader> NewDBReader() const;
  // The writer of the connection's database type, bound to it.
  std::unique_ptr<TUniDBWriter> NewDataWriter() const;
  // A new parser that the caller owns.
  static std::unique_ptr<TDateFormatParser> NewDateFormatParser(const QString& ADBType);

 private:
  TUniConnection* RequireConnection() const;

  TUniConnection* FConnection = nullptr;
};
