#pragma once
// The table controls of a table destination over the target dictionary:
// the tables of the current schema, a new table made on the spot, the write
// mode, and the key of Update and Upsert (its single-column unique keys
// first, then the other columns), shown only for those two modes; for
// Replace a note says that the table is emptied first, and what a run that
// fails leaves of it (by whether the table keeps transactions) and of its
// counter, or that it is not emptied, since that would change other
// tables. Lists
// filled by the program never count as a change; the five control events
// are registered, so a fill by the controller never echoes.

#include <QString>
#include <memory>

#include "wizard/framework/DataConvertView.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class TDBDictionary;
class TDestTableCreator;
class TDestTableUIPackage;
class TSourceOptions;

class TDestTableView : public TDataConvertView {
 public:
  explicit TDestTableView(TDestTableUIPackage& APackage);
  ~TDestTableView() override;

  QString GetTable() const;
  // None chosen when not listed; then the update keys of the table.
  void SelectTable(const QString& AName);
  // SelectTable for the name a session holds: a table that a schema of the
  // database lacks is said to be missing (a missing schema says so itself).
  void SelectSavedTable(const QString& AName);
  QString GetLoadType() const;
  void SelectLoadType(const QString& AName);
  QString GetUpdateKey() const;
  // None chosen (and no text) when not listed.
  void SelectUpdateKey(const QString& AName);
  // A new schema refills the tables and keeps the shown table when listed.
  void SetSchema(const QString& ASchema);
  // Chooses the table named like the source item; a table then shown is a
  // change.
  void ProposeTable(const QString& AName);
  void SetSourceOptions(TSourceOptions* AOptions);
  // "select table name", "select load type", "select update key".
  bool Validate() override;

  void FillTables();
  void FillUpdateKeys();
  void ShowUpdateKey();
  // The note under the write mode, for Replace only.
  void ShowLoadTypeNote();
  void NewTableClick(QObject* ASender);
  void RefreshTablesClick(QObject* ASender);
  void TableChanged(QObject* ASender);
  void LoadTypeChanged(QObject* ASender);

  QComboBox* const TableCombo;
  QAbstractButton* const NewTableButton;
  QAbstractButton* const RefreshTablesButton;
  QAbstractButton* const ShowTableDataButton;
  QAbstractButton* const ShowTableCountButton;
  QComboBox* const LoadTypeCombo;
  QLabel* const UpdateKeyLabel;
  QComboBox* const UpdateKeyCombo;
  QLabel* const LoadTypeNote;  // may be null
  QString Schema;
  // The table New Table made, until the options take it.
  QString CreatedTable;
  TDBDictionary* const Dictionary;
  const std::unique_ptr<TDestTableCreator> Creator;
};
