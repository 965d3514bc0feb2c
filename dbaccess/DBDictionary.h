#pragma once
// The catalogue of one connection (schemas, tables, views, columns, keys).
// The base of the per-database dictionaries ("U<Type>DBDictionary"); only
// what the logon forms and the object factory call is declared so far.

#include "foundation/StringList.h"
#include "platform/Object.h"

class TUniConnection;

class TDBDictionary : public TObject {
 public:
  ~TDBDictionary() override = default;

  // The schema names of the server, in the order it lists them.
  virtual TStringList GetSchemas() = 0;

  // Binds the dictionary to the connection it reads (not owned).
  void SetConnection(TUniConnection* AConnection) { FConnection = AConnection; }
  TUniConnection* Connection() const { return FConnection; }

 private:
  TUniConnection* FConnection = nullptr;
};
