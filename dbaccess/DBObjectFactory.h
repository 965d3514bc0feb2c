#pragma once
// The database objects of one side, and the creation of every per-database
// object by DB type (or provider name) through the class-name registry, so
// that generic code never names a per-database class: "U<T><Kind>.T<T><Kind>"
// with T = ProviderNameToDBType of the argument. Every object a class
// function returns is new and belongs to the caller. A kind whose classes
// are not registered fails with "Can not find class type: <name>".
//
// A side's factory owns the side's connection and its dictionary, bound to
// that connection.

#include <QString>
#include <memory>

#include "platform/Object.h"

class TDBDictionary;
class TDBHelper;
class TTableCreator;
class TUniConnection;

class TDBObjectFactory : public TObject {
 public:
  explicit TDBObjectFactory(const QString& ADBType);
  ~TDBObjectFactory() override;
  TDBObjectFactory(const TDBObjectFactory&) = delete;
  TDBObjectFactory& operator=(const TDBObjectFactory&) = delete;

  virtual QString GetDBType() const { return DBType; }
  virtual TDBDictionary* GetDBDictionary() const { return Dictionary.get(); }
  // The side's connection: the way every subsystem reaches it.
  TUniConnection* GetConnection() const { return FConnection.get(); }

  // A closed connection whose provider is that of the DB type or provider name.
  static std::unique_ptr<TUniConnection> CreateConnection(const QString& ADBTypeOrProvider);
  // The dialect helper of a DB type or provider name.
  static std::unique_ptr<TDBHelper> CreateDBHelper(const QString& ADBTypeOrProvider);
  // The dictionary for the connection's provider, already bound to it.
  static std::unique_ptr<TDBDictionary> CreateDBDictionary(TUniConnection* AConnection);
  // The table creator of a DB type; the caller gives it its SQL executor.
  static std::unique_ptr<TTableCreator> CreateTableCreator(const QString& ADBType);

  QString DBType;
  std::unique_ptr<TDBDictionary> Dictionary;

 private:
  std::unique_ptr<TUniConnection> FConnection;
};
