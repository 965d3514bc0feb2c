#pragma once
// The "Create Table" command of the database object tree: an empty
// create-table dialog for one side's database, run modally.

#include <QString>

#include "platform/runtime/Object.h"

class TDBObjectFactory;

class TNewTableCreator : public TObject {
 public:
  // True when the dialog created a table; NewTableName then names it.
  bool Execute();

  TDBObjectFactory* DBObjectFactory = nullptr;  // the side's, set by the caller
  QString NewTableName;                          // as typed in the dialog
};
