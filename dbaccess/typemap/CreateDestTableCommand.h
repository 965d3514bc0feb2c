#pragma once
// Creates a destination table without a dialog: from a mapped source table
// (its indexes kept for later, so that they are built after the rows are
// loaded), or from a plain list of column names and types. Database errors
// raise with the database's message, but for an index the server refuses
// after the rows are loaded: that one is named in Notes, as is a key or
// index the mapping had to leave out.

#include <QString>
#include <memory>

#include "foundation/StringList.h"
#include "platform/runtime/Object.h"

class TDBObjectFactory;
class TSqlExecutor;
class TTableCreator;

class TCreateDestTableCommand : public TObject {
 public:
  // The factory's SQL executor runs the statements of a creator for its
  // database type.
  explicit TCreateDestTableCommand(TDBObjectFactory* ADBObjectFactory);
  ~TCreateDestTableCommand() override;
  TCreateDestTableCommand(const TCreateDestTableCommand&) = delete;
  TCreateDestTableCommand& operator=(const TCreateDestTableCommand&) = delete;

  // Maps the source table (TTableInfoMapper) and creates it without its
  // indexes; returns ADestTable. The index statements wait for CreateIndexes.
  QString CreateFromTableInfo(const QString& ASourceDBType, const QString& ASourceSchema,
                              const QString& ASourceTable, const QString& ADestDBType,
                              const QString& ADestSchema, const QString& ADestTable);
  // The index statements of the last CreateFromTableInfo; each one the
  // server refuses is named in Notes with the server's reason.
  void CreateIndexes();
  // A table of column=type entries (an entry without "=" is a name without
  // a type, which gets the creator's default type): names cleaned the
  // creator's way, no flags, no indexes. Returns the cleaned table name.
  QString CreateFromFieldTypes(const QString& ASchema, const QString& ATable, const TStringList& AFieldTypes);

  // What the tables made since the last TakeNotes lack of their source's
  // definition, one line each for the run's log.
  QStringList TakeNotes();

  TSqlExecutor* SqlExecutor = nullptr;  // borrowed from the factory
  std::unique_ptr<TTableCreator> TableCreator;

 private:
  QString FTableName;  // of the last CreateFromTableInfo
  QStringList FNotes;
};
