#pragma once
// The source options of a SELECT statement on the source database, the
// source of a QueryToTable conversion. The reader runs the statement as
// typed (trimmed, one final ";" removed) and refuses one with parameters;
// a column selection goes through the column-choosing reader, never by
// rewriting the statement. The item is named "Data".
//
// Session keys: those of the source options, then "Sql".

#include <QString>
#include <memory>

#include "transfer/options/SourceOptions.h"
#include "wizard/source/SourceQueryOptions.h"

class TDBTableStruct;
class TUniDBReader;

// "A query source takes no parameters; remove <marker> from the query."
// for the first parameter ASql holds on the source database, else empty:
// nothing would give the parameter a value, so the query would match as if
// it were NULL.
QString QueryParametersRefusal(const QString& ASql);

class TQuerySourceOptions : public TSourceOptions {
 public:
  TQuerySourceOptions();
  ~TQuerySourceOptions() override;

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;
  QString Description() const override;

  // The statement when shorter than 85 characters, else its first 80 and
  // " ...".
  QString SourceDesc() const override;
  // A query has no item name and no named settings: each raises
  // "Abstract Error".
  QString ItemName() const override;
  void SetItemName(const QString& AName) override;
  void SetParamValue(const QString& AName, const QString& AValue) override;
  QString GetParamValue(const QString& AName) const override;

  // No statement (a session without "Sql", or one of blanks only), or one
  // with parameters.
  QStringList ItemProblems() override;
  QString ItemText() const override { return QStringLiteral("The query"); }

  QString GetSql() const { return QueryOptions->Sql; }
  // The statement the reader runs.
  QString GetRunSql() const;

  TUniDBReader* Reader() const { return FReader; }

  const std::unique_ptr<TSourceQueryOptions> QueryOptions;

 protected:
  std::unique_ptr<TTableStruct> NewTableStruct() override;
  std::unique_ptr<TDataReader> CreateDataReader() override;
  void ConfigDataReader() override;
  void FillTableStruct() override;

 private:
  TUniDBReader* FReader = nullptr;
  TDBTableStruct* FTableStruct = nullptr;
};
