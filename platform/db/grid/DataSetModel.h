#pragma once
// The rows of an open query as a Qt table model, for the data-aware grid.
//
// Rows come from the query's kept rows: the model shows those read so far
// and asks for the next block (the query's FetchRows) as the view scrolls
// (canFetchMore / fetchMore), so a huge result opens at once and takes
// memory only for the rows scrolled to.
//
// Edits are cached: values typed into cells, new rows and rows to delete
// are kept until ApplyUpdates, which writes each changed row as one UPDATE
// of the update target and each deleted row as one DELETE, both keyed by
// the row's key values as read, and each new row as one INSERT of the
// values given; every value is a bound parameter. New rows are shown above
// the rows read, so that adding one reads no more rows. A model without an
// update target is read-only and says why (ReadOnlyReason).

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>
#include <vector>

class TUniQuery;
class TField;

class TDataSetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The table a keyed result is written back to: the table's name as it
  // goes into SQL (quoted), the quoted column name of every result column,
  // and the result columns that hold the table's primary key.
  struct TUpdateTarget {
    QString Table;
    QStringList Columns;
    QList<int> KeyColumns;
  };

  explicit TDataSetModel(QObject* parent = nullptr);
  ~TDataSetModel() override;

  // Not owned; a query whose rows are kept (not forward-only).
  void SetDataSet(TUniQuery* query);
  TUniQuery* DataSet() const { return FQuery; }
  bool Active() const;
  // Shows the query afresh after it was opened or closed: pending edits,
  // posted values and the update target are dropped, the model is
  // read-only until SetUpdateTarget.
  void DataSetChanged();

  // Finds the update target when the first edit begins (so that nothing
  // is asked of the database before the user edits); false, with the
  // reason, for rows that cannot be written back.
  using TTargetResolver = std::function<bool(TUpdateTarget& target, QString& reason)>;
  void SetUpdateTargetResolver(TTargetResolver resolver);
  void SetReadOnlyReason(const QString& reason);
  // Cells may be edited (until the resolver refuses).
  bool Editable() const { return FEditable; }
  // Asks the resolver once; true when the rows can be written back.
  bool ResolveUpdateTarget();
  const QString& ReadOnlyReason() const { return FReadOnlyReason; }

  // The field's value on a row (0-based) as text: a pending edit, else a
  // value posted, else the value read; NULL is a null QString. The cell
  // shows it shortened (DisplayRole); EditRole gives it whole.
  QString ValueText(int row, int column) const;
  TField& Field(int column) const;
  // Reads every remaining row.
  void FetchAll();

  bool HasPendingUpdates() const;
  // Adds an empty new row and returns it (-1 when the rows cannot be
  // written back).
  int Insert();
  // A new row not yet written is dropped at once; a row read is marked for
  // deletion (its pending edits dropped) and shown struck through.
  bool Delete(int row);
  bool CanDelete(int row) const;
  bool IsDeleted(int row) const;
  // Writes the pending rows: deletions, then edits, then new rows. A row
  // that fails (or that no longer has its key: it changed no row) stays
  // pending and goes to OnUpdateError. False when any row failed. Rows
  // deleted leave the view; new rows written stay, no longer editable.
  bool ApplyUpdates();
  // Drops every pending edit, new row and deletion.
  void CancelUpdates();
  // Reads the rows afresh by reopening the query; does nothing while
  // anything is pending. The update target is asked again at the next edit.
  void Refresh();
  std::function<void(const QString& message)> OnUpdateError;

  // Editable or ReadOnlyReason changed.
  Q_SIGNAL void EditabilityChanged();

  // Background of a whole column; an invalid colour gives the default.
  void SetColumnColor(int column, const QColor& color);
  void ResetColumnColors();
  QColor ColumnColor(int column) const { return FColors.value(column); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  using TRowValues = std::map<int, QString>;  // column -> value (null: NULL)
  using TBoundValues = std::map<QString, QString>;  // parameter -> value
  struct TNewRow {
    TRowValues Values;
    bool Written = false;
  };
  // The view's rows are the new rows, then the records (0-based rows of the
  // query) read so far, less those deleted from the table.
  int NewRowCount() const { return int(FNewRows.size()); }
  bool IsNewRow(int row) const { return row < NewRowCount(); }
  int RecordOf(int row) const;
  int RowOfRecord(int record) const;
  bool RowEditable(int row) const;
  QString ReadValue(int record, int column) const;
  // What the cell paints: a text's first line, bytes by their size or
  // leading hex pairs, NULL greyed.
  struct TShownValue {
    QString Text;
    bool Null = false;
  };
  TShownValue ShownValue(int row, int column) const;
  bool IsNullValue(int row, int column) const;
  // The row shows values typed or posted rather than those read.
  bool ShowsChangedValues(int row) const;
  bool ColumnEditable(int column) const;
  void SyncRowCount();
  // The record has the key of a new row written.
  bool IsWrittenNewRow(int record) const;
  QString KeyValue(int record, int column) const;
  // " where " and the record's key, its values added to bound.
  QString KeyCondition(int record, TBoundValues& bound) const;
  // Runs one statement on the query's connection; returns the rows changed.
  qint64 Write(const QString& sql, const TBoundValues& bound) const;
  // Each writes one row and raises the failure.
  void UpdateRecord(int record, const TRowValues& edits);
  void DeleteRecord(int record);
  void InsertRow(int row, const TRowValues& values);
  void ShowAllChanged();

  TUniQuery* FQuery = nullptr;
  int FRecords = 0;  // read so far
  int FColumns = 0;
  bool FEditable = false;
  QString FReadOnlyReason;
  TUpdateTarget FTarget;
  TTargetResolver FResolver;
  bool FResolved = false;
  std::map<int, TRowValues> FEdits;   // record -> values not yet written
  std::map<int, TRowValues> FPosted;  // record -> values written, shown instead of what was read
  std::vector<TNewRow> FNewRows;
  std::set<int> FDeletes;  // records to delete
  std::set<int> FRemoved;  // records deleted from the table, no longer shown
  QList<QColor> FColors;
};
