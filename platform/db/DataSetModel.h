#pragma once
// The rows of an open query as a Qt table model, for the data-aware grid.
//
// Rows come from the query's kept rows: the model shows those read so far
// and asks for the next block (the query's FetchRows) as the view scrolls
// (canFetchMore / fetchMore), so a huge result opens at once and takes
// memory only for the rows scrolled to.
//
// Edits are cached: a value typed into a cell is kept until ApplyUpdates,
// which writes each changed row as one UPDATE of the update target keyed by
// the row's key values as read, every value a bound parameter. A model
// without an update target is read-only and says why (ReadOnlyReason).

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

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
  // value posted, else the value read; NULL is a null QString.
  QString ValueText(int row, int column) const;
  TField& Field(int column) const;
  // Reads every remaining row.
  void FetchAll();

  bool HasPendingUpdates() const { return !FEdits.empty(); }
  // Writes the pending rows; a row that fails (or that no longer has its
  // key: it changed no row) stays pending and goes to OnUpdateError.
  // False when any row failed.
  bool ApplyUpdates();
  void CancelUpdates();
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
  QString ReadValue(int row, int column) const;
  QString DisplayText(int row, int column) const;
  bool ColumnEditable(int column) const;
  void SyncRowCount();
  QString KeyValue(int row, int column) const;
  // Writes one row; raises the failure.
  void ApplyRow(int row, const TRowValues& edits);

  TUniQuery* FQuery = nullptr;
  int FRows = 0;
  int FColumns = 0;
  bool FEditable = false;
  QString FReadOnlyReason;
  TUpdateTarget FTarget;
  TTargetResolver FResolver;
  bool FResolved = false;
  std::map<int, TRowValues> FEdits;   // not yet written
  std::map<int, TRowValues> FPosted;  // written, shown instead of what was read
  QList<QColor> FColors;
};
