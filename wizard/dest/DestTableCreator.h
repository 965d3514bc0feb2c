#pragma once
// Creates a destination table through the create-table dialog, pre-filled
// from the source item: a table source's definition mapped onto the target
// database, or a query's result columns with the target's column types;
// either is typed by the values it holds. Those are read while the page
// stays live, in a TSourceReadDlg whose Stop ends the read: then no dialog
// opens and nothing is made.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "dbaccess/schema/ColumnContent.h"

#include "platform/runtime/Object.h"

class TCreateTableCommand;
class TSourceOptions;
class TSqlExecutor;
class TTableCreateHelper;
class TTableCreator;

class TDestTableCreator : public TObject {
 public:
  TDestTableCreator();
  ~TDestTableCreator() override;

  // Not owned.
  void SetSourceOptions(TSourceOptions* AOptions) { SourceOptions = AOptions; }
  // Runs the dialog; true when it created the table.
  bool Execute();
  QString GetNewTableName() const;

  QString DestDBType;
  QString DestSchema;
  TSourceOptions* SourceOptions = nullptr;
  const std::unique_ptr<TCreateTableCommand> Command;
  const std::unique_ptr<TTableCreateHelper> Helper;
  TSqlExecutor* SqlExecutor = nullptr;
  std::unique_ptr<TTableCreator> TableCreator;

 private:
  // ARead with the source read window; false when Stop ended it.
  bool ReadingTheSource(const std::function<void()>& ARead) const;
  // What each result column of the query holds; none when the statement
  // cannot be read that way.
  static std::vector<TColumnContent> ReadQueryContents(const QString& ASql);
};
