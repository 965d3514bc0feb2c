#pragma once
// The database objects of one side, and the creation of every per-database
// object by DB type (or provider name) through the class-name registry, so
// that generic code never names a per-database class: "U<T><Kind>.T<T><Kind>"
// with T = ProviderNameToDBType of the argument ("Mysql", "MySQL" and
// "mysql" all give T = "Mysql"). Every object a class function returns is
// new and belongs to the caller. A kind whose classes are not registered
// fails with "Can not find class type: <name>"; an object of another class
// fails the checked cast.
//
// A side's factory owns the side's logon object (and through it the
// connection), its dictionary and its SQL executor; the application object
// makes one per side (SourceDBObjectFactory, TargetDBObjectFactory).

#include <QString>
#include <memory>

#include "platform/runtime/Object.h"

class TDBDictionary;
class TDBHelper;
class TDBLogon;
class TDBLogonOption;
class TTableCreator;
class TUniConnection;
class TUniSqlExecutor;

class TDBObjectFactory : public TObject {
 public:
  explicit TDBObjectFactory(const QString& ADBType);
  ~TDBObjectFactory() override;
  TDBObjectFactory(const TDBObjectFactory&) = delete;
  TDBObjectFactory& operator=(const TDBObjectFactory&) = delete;

  virtual QString GetDBType() const { return DBType; }
  virtual TDBDictionary* GetDBDictionary() const { return Dictionary.get(); }
  virtual TDBLogon* GetDBLogon() const { return Logon.get(); }
  virtual TUniSqlExecutor* GetSqlExecutor() const { return SqlExecutor.get(); }
  // The side's connection: the way every subsystem reaches it.
  TUniConnection* GetConnection() const;

  // A closed connection whose provider is that of the DB type or provider
  // name, waiting on its server under the configured silence limit.
  static std::unique_ptr<TUniConnection> CreateConnection(const QString& ADBTypeOrProvider);
  // The dialect helper of a DB type or provider name.
  static std::unique_ptr<TDBHelper> CreateDBHelper(const QString& ADBTypeOrProvider);
  // The dictionary for the connection's provider, already bound to it.
  static std::unique_ptr<TDBDictionary> CreateDBDictionary(TUniConnection* AConnection);
  static std::unique_ptr<TDBLogonOption> CreateDBLogonOption(const QString& ADBType);
  static std::unique_ptr<TDBLogon> CreateDBLogon(const QString& ADBType);
  static std::unique_ptr<TUniSqlExecutor> CreateSqlExecutor(TUniConnection* AConnection);
  // The table creator of a DB type; the caller gives it its SQL executor.
  static std::unique_ptr<TTableCreator> CreateTableCreator(const QString& ADBType);

  QString DBType;
  std::unique_ptr<TDBDictionary> Dictionary;
  std::unique_ptr<TDBLogon> Logon;
  std::unique_ptr<TUniSqlExecutor> SqlExecutor;
};
