#pragma once
// The "Create Table" dialog: a table defined in two grids, one for its
// columns and one for its indexes, the statements that will create it shown
// on request (View SQL), and the table created on OK. It never writes SQL
// itself: the table creator of the target's database type gives the type
// list, the name checks, the statements and their run. Read-only, the same
// dialog shows an existing table's structure.
//
// Messages go through ShowMessage and the result of a creation through
// ShowMessageForm, both boxes by default, so that a caller without a user
// (a test) can take them instead.

#include <QDialog>
#include <functional>

#include "foundation/StringList.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QPushButton;
class QWidget;
class TDBDictionary;
class TSqlEditor;
class TSqlMessageForm;
class TTableCreator;
class TTableInfo;

class TCreateTableDlg : public QDialog {
  Q_OBJECT

 public:
  // The columns of grdColumns and grdIndexes.
  static constexpr int clmFieldName = 0;
  static constexpr int clmDataType = 1;
  static constexpr int clmDefaultValue = 2;
  static constexpr int clmNotNull = 3;
  static constexpr int clmPK = 4;
  static constexpr int clmAutoInc = 5;
  static constexpr int clmIndexName = 0;
  static constexpr int clmColumns = 1;
  static constexpr int clmIndexType = 2;

  explicit TCreateTableDlg(QWidget* AOwner = nullptr);
  ~TCreateTableDlg() override;

  void FormCreate();
  // Shows an existing table's structure: no insert or delete buttons, and
  // the names as the table has them.
  void SetReadOnly();
  // Not owned. Its types fill the Data Type list; the columns and the index
  // page it has no use for are hidden.
  void SetTableCreator(TTableCreator* ACreator);
  // Not owned. Offers the schemas where the database has them.
  void SetDBDictionary(TDBDictionary* ADictionary);
  // Selects the schema; none when the combo does not hold it.
  void SetSchema(const QString& AName);
  // The name cleaned the creator's way (read-only: as it is).
  void SetTableName(const QString& AName);
  // The name as typed.
  QString GetTableName() const;
  // Not owned: the name=type list LoadFromFieldTypes reads.
  void SetFieldTypes(TStringList* AList);
  // One column row per entry, names cleaned and made distinct, no indexes.
  void LoadFromFieldTypes();
  // The definition's columns (with their flags and defaults) and indexes.
  void LoadFromTableInfo(const TTableInfo& ATableInfo);
  // The first problem in the name or the grids is shown, its cell selected,
  // and false returned.
  bool CheckInput();
  void GridsToTableInfo(TTableInfo& ATableInfo) const;
  // The statements the grids give, in the SQL view; nothing is run.
  void ViewSql();
  // Builds and runs the statements and shows the result. A statement the
  // database rejects raises, with the dialog left open.
  bool CreateTable();

  void OKBtnClick();
  void CancelBtnClick();
  void pmiViewSQLClick();
  void pmiViewFormClick();
  // After a cell of either grid changed (its sender given): unchecking Not
  // Null of a column unchecks its Primary Key and Auto Increament.
  void grdColumnsAfterEdit(QTableWidget* ASender, int ACol, int ARow);
  void btnInsertColumnClick();
  void btnInsertIndexClick();
  void btnDeleteColumnClick();
  void btnDeleteIndexClick();

  // Escape and the window's close box cancel as the Cancel button does.
  void reject() override;

  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QToolButton* btnChangeView;
  QMenu* pmChangeView;
  QAction* pmiViewSQL;
  QAction* pmiViewForm;
  QWidget* pnlDesign;
  QLabel* lblSchema;
  QComboBox* cbbSchema;
  QLabel* lbl1;
  QLineEdit* edtTableName;
  QTabWidget* pcTable;
  QWidget* tsColumns;
  QToolButton* btnInsertColumn;
  QToolButton* btnDeleteColumn;
  QTableWidget* grdColumns;
  QWidget* tsIndexes;
  QToolButton* btnInsertIndex;
  QToolButton* btnDeleteIndex;
  QTableWidget* grdIndexes;
  QWidget* pnlSql;
  TSqlEditor* synSql;

  TSqlMessageForm* MessageForm = nullptr;  // a child of the dialog
  TTableCreator* TableCreator = nullptr;
  TStringList* FieldTypes = nullptr;
  bool ReadOnly = false;
  bool Created = false;

  std::function<void(const QString& AText)> ShowMessage;
  std::function<void(TSqlMessageForm& AForm)> ShowMessageForm;

 private:
  void CreateControls();
  QWidget* CreateGridPage(const QString& AName, QToolButton*& AInsert, QToolButton*& ADelete, QTableWidget*& AGrid,
                          const QStringList& AHeaders);
  // The insert and delete of both grids.
  void InsertRow(QTableWidget* AGrid);
  void DeleteRow(QTableWidget* AGrid, const QString& ANoSelectionMessage);
  // An empty column row: empty texts, boxes unchecked.
  void InitColumnRow(int ARow);
  void SwitchPages();
  // The column name as a load writes it: cleaned, and numbered while an
  // earlier row of the load holds it (read-only: as it is).
  QString DistinctFieldName(const QString& AName, TStringList& AUsed) const;
  // Shows the message with the cell selected; always false.
  bool Refuse(QTableWidget* AGrid, int ARow, int ACol, const QString& AMessage);
};
