#pragma once
// Creates the per-database objects of the database layer by DB type (or
// provider name) through the class-name registry, so that generic code
// never names a per-database class: "U<T><Kind>.T<T><Kind>" with
// T = ProviderNameToDBType of the argument. Every object returned is new and
// belongs to the caller. A kind whose classes are not registered fails with
// "Can not find class type: <name>".

#include <QString>
#include <memory>

#include "platform/Object.h"

class TDBDictionary;
class TDBHelper;
class TTableCreator;
class TUniConnection;

class TDBObjectFactory : public TObject {
 public:
  // The dialect helper of a DB type or provider name.
  static std::unique_ptr<TDBHelper> CreateDBHelper(const QString& ADBTypeOrProvider);
  // The dictionary for the connection's provider, already bound to it.
  static std::unique_ptr<TDBDictionary> CreateDBDictionary(TUniConnection* AConnection);
  // The table creator of a DB type; the caller gives it its SQL executor.
  static std::unique_ptr<TTableCreator> CreateTableCreator(const QString& ADBType);
};
