#pragma once
// The field-map grid: one row per source column, in source order, with the
// columns Include (check box), source field, destination field, date
// format and NULLIF text. Cells the program writes never count as a
// change; the user's edits of the grid and Select All / Select None do.
// Subclasses decide what the destination-field column holds.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "wizard/fieldmap/TableFieldMatcher.h"
#include "wizard/framework/DataConvertView.h"

class QCheckBox;
class QPushButton;
class QTableWidget;
class TFieldMapUIPackage;

class TFieldMapView : public TDataConvertView {
 public:
  static constexpr int IncludeColumn = 0;
  static constexpr int SourceFieldColumn = 1;
  static constexpr int DestFieldColumn = 2;
  static constexpr int DateFormatColumn = 3;
  static constexpr int NullIfColumn = 4;

  explicit TFieldMapView(TFieldMapUIPackage& APackage);

  // The grid's check, run by the page's Next.
  bool Validate() override;
  virtual void DateFormatsChanged() {}
  virtual QString GetDestField(int ARow) const = 0;
  virtual void SetDestField(int ARow, const QString& AName) = 0;
  // The grid has no key column.
  virtual bool GetKey(int /*ARow*/) const { return false; }
  virtual void SetKey(int /*ARow*/, bool /*AValue*/) {}

  // No formats hide the date-format column.
  void SetDateFormats(const QStringList& AList);
  bool IsIncluded(int ARow) const;
  void SetIncluded(int ARow, bool AValue);
  QString GetSourceField(int ARow) const;
  void SetSourceField(int ARow, const QString& AText);
  QString GetDateFormat(int ARow) const;
  void SetDateFormat(int ARow, const QString& AText);
  QString GetNullIf(int ARow) const;
  void SetNullIf(int ARow, const QString& AText);
  int RowCount() const;
  void SetRowCount(int ACount);
  int SelectedRow() const;
  // True without a check box.
  bool IsMapColumnsChecked() const;
  void SetMapColumnsChecked(bool AValue);
  // The included rows' positions in decimal.
  QStringList IncludedRows() const;
  // The rows as the headless field-map rules take them, and back.
  QList<TFieldMapRow> Rows() const;
  void SetRows(const QList<TFieldMapRow>& ARows);

  QCheckBox* const MapColumnsCheck;
  QTableWidget* const Grid;
  QPushButton* const SelectAllButton;
  QPushButton* const SelectNoneButton;
  // The user picked a destination field in a row.
  std::function<void(int ARow)> OnDestFieldEdited;

 private:
  void SetAllIncluded(bool AValue, QObject* ASender);
  void ShowMapControls(bool AVisible);
  bool RejectRow(int ARow, const QString& AText);
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};
